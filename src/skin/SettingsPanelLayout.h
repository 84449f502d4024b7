#pragma once

#include <QRect>
#include <QSize>

#include <array>

// Where the settings panel's children go, laid out from START upwards: START
// centred at the bottom, the five captions stacked above it 20 pixels apart,
// each right-aligned 15 pixels left of the panel's centre line, and each input
// starting on the centre line, centred on its caption's row.
//
// The arithmetic is done in real pixels and each control's final place is
// rounded to a whole pixel only when it is placed, halves to the even
// neighbour: a 750-pixel panel puts START at 287.5, placed at 288, while the
// centre line stays at 375 for everything else.
struct SettingsPanelLayout
{
    QRect btnStart;
    std::array<QRect, 5> lbBilgi;
    QRect cmbGirisYonu, cmbSoruTipi, cmbTimer, cmbConTime;  // height: the list's own
    QRect imgCarpma1, imgCarpma2;  // each shared by the ticked and the empty picture
};

// `panel` is the panel's inner size, `labels` the captions' sizes (they are
// sized to their text), `listHeight` the drop-down lists' height.
SettingsPanelLayout layoutSettingsPanel(QSize panel, const std::array<QSize, 5> &labels, int listHeight);
