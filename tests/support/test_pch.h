// Precompiled header of the test programs: the program's own, GoogleTest, Qt Test, the widgets most tests
// drive and the toolkit nearly every test includes. Parsing these took a third of a small program's compile.
#pragma once

#include "core/widgets/dialogs/modal_answers.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <pch.h>
