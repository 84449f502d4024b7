#pragma once

#include "platform/ReadableRows.h"
#include "records/RecordsScreen.h"

#include <functional>
#include <memory>
#include <optional>

// The records window's drawn parts as a reader reads them, each a table for
// the reading area laid over the part (platform::ReadingArea): the plot's
// stages, the chart's bars, and the review of the chosen stage. Each reads the
// window's own values, which outlive it, whenever it is read.
namespace records {

// The stages of the type shown, as the plot draws them (the area at
// `layout.plot`).
std::unique_ptr<platform::ReadableRows> plotTable(const RecordsSummary *const &summary, const PlotGeometry &plot,
                                                  const RecordsScreenLayout &layout);

// The bars of wrong digits by position of the chart `chart` gives, as the
// window draws it (at `layout.mistakes`), the split of the wrong answers as
// the summary.
std::unique_ptr<platform::ReadableRows> mistakesTable(std::function<MistakeChart()> chart,
                                                      const RecordsScreenLayout &layout);

// The chosen stage question by question (at `layout.questions`), every one
// of its questions though ten show at a time (those among which `chosen`
// is), its caption line as the summary, where a wrong answer is wrong as its
// description.
std::unique_ptr<platform::ReadableRows> reviewTable(const std::optional<StageHistory> &reviewed, const int &chosen,
                                                    const RecordsScreenLayout &layout);

// The keystrokes of the chosen question of the chosen stage, in the order
// made (at `layout.keystrokes`): each one's stage time, what it did and its
// product position.
std::unique_ptr<platform::ReadableRows> keystrokesTable(const std::optional<StageHistory> &reviewed, const int &chosen,
                                                        const RecordsScreenLayout &layout);

}  // namespace records
