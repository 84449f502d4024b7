#include "skin/Pictures.h"

#include <QtCore/qglobal.h>

void initPictures()
{
    // Registers the resources "pictures" and "pixels"; registering them
    // twice is a no-op.
    Q_INIT_RESOURCE(pictures);
    Q_INIT_RESOURCE(pixels);
}
