#include "platform/PictureBox.h"

namespace platform {

namespace {

class PictureBoxAccessible : public PressableAccessible
{
public:
    explicit PictureBoxAccessible(PictureBox &box)
        : PressableAccessible(box, QAccessible::Graphic, [&box] { emit box.clicked(); })
    {}

    PictureBox &box() const { return *static_cast<PictureBox *>(widget()); }

    QAccessible::Role role() const override
    {
        switch (box().reads()) {
        case PictureBox::Reads::RadioButton:
            return QAccessible::RadioButton;
        case PictureBox::Reads::CheckBox:
            return QAccessible::CheckBox;
        case PictureBox::Reads::Picture:
            break;
        }
        return QAccessible::Graphic;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (box().reads() != PictureBox::Reads::Picture) {
            s.checkable = true;
            s.checked = box().checked();
        }
        return s;
    }
};

}  // namespace

QAccessibleInterface *PictureBox::makeAccessible()
{
    return new PictureBoxAccessible(*this);
}

}  // namespace platform
