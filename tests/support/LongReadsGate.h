#pragma once

#include "records/HistoryKeeper.h"

#include <future>

// Holds a history keeper's threads of long reads (the check of every page,
// the export) until open() or the gate's end, so a test sees what the
// program does before they have run.
class LongReadsGate
{
public:
    explicit LongReadsGate(records::HistoryKeeper &keeper)
    {
        keeper.onLongReadsThreads([opened = m_opened.get_future().share()] { opened.wait(); });
    }
    ~LongReadsGate() { open(); }
    LongReadsGate(const LongReadsGate &) = delete;
    LongReadsGate &operator=(const LongReadsGate &) = delete;
    void open()
    {
        if (!m_isOpen)
            m_opened.set_value();
        m_isOpen = true;
    }

private:
    std::promise<void> m_opened;
    bool m_isOpen = false;
};
