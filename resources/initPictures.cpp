#include "skin/Pictures.h"

#include <QtCore/qglobal.h>

void initPictures()
{
    // Registers the resource "pictures"; registering it twice is a no-op.
    Q_INIT_RESOURCE(pictures);
    Q_INIT_RESOURCE(atlas);
}
