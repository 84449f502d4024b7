#pragma once

// The headers nearly every window test compiles, precompiled once for all
// tests of the windows (kalvoret_add_test in tests/CMakeLists.txt). A test
// still includes what it uses: this list only makes the parsing cheaper.
#include "support/CoreTestHeaders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
