#pragma once

#include "platform/Readable.h"

#include <QLabel>
#include <QMouseEvent>

namespace platform {

// A picture control: shows a picture at its size and reports a click (a
// press and a release over it).
//
// A reader reads it as a picture, or as one choice of several (a radio
// button) or a box that is ticked or not (a check box) with its state, named
// by its accessible name; its Press action is a click.
class PictureBox : public QLabel, public Readable
{
    Q_OBJECT

public:
    enum class Reads { Picture, RadioButton, CheckBox };

    explicit PictureBox(QWidget *parent = nullptr) : QLabel(parent) {}

    void readAs(Reads reads, bool checked = false)
    {
        m_reads = reads;
        m_checked = checked;
    }
    Reads reads() const { return m_reads; }
    bool checked() const { return m_checked; }

    QAccessibleInterface *makeAccessible() override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
    }

private:
    Reads m_reads = Reads::Picture;
    bool m_checked = false;
};

}  // namespace platform
