#include "skin/SettingsPanelLayout.h"

#include "platform/Numbers.h"

namespace {

int place(double v)
{
    return static_cast<int>(platform::numbers::roundHalfEven(v));
}

QRect placed(double left, double top, int width, int height)
{
    return QRect(place(left), place(top), width, height);
}

}  // namespace

SettingsPanelLayout layoutSettingsPanel(QSize panel, const std::array<QSize, 5> &labels, int listHeight)
{
    SettingsPanelLayout l;
    const double startLeft = (panel.width() - 175) / 2.0;
    const double startTop = panel.height() - 60;
    l.btnStart = placed(startLeft, startTop, 175, 45);
    const double c = startLeft + 175 / 2.0;

    double below = startTop;  // top of the row under the caption being placed
    std::array<double, 5> tops{};
    for (int i = 4; i >= 0; --i) {
        tops[i] = below - labels[i].height() - 20;
        l.lbBilgi[i] = placed(c - labels[i].width() - 15, tops[i], labels[i].width(), labels[i].height());
        below = tops[i];
    }
    // x(L) = L.left + L.width + 15, which is the centre line c.
    l.cmbGirisYonu = placed(c, tops[0] - 4, 140, listHeight);
    l.cmbSoruTipi = placed(c, tops[1] - 4, 140, listHeight);
    l.imgCarpma1 = placed(c, tops[2] - 13, 100, 45);
    l.imgCarpma2 = placed(c + 100 + 15, tops[2] - 13, 136, 45);
    l.cmbTimer = placed(c, tops[3] - 4, 140, listHeight);
    l.cmbConTime = placed(c, tops[4] - 4, 140, listHeight);
    return l;
}
