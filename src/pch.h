// Precompiled header of the app library, its tests and its tools.
#pragma once

#include "pch_core.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
