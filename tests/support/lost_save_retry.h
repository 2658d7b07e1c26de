#pragma once

#include "fake_service.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

class QWidget;

namespace oravela::tests {

// Presses a form dialog's `save` twice while the service loses the answers of `method path` (injected for two
// sends): the first is told as unconfirmed, on the dialog or on the window behind it; the second goes under the
// first's key; and the dialog can then be left ("Cancelar" pressable again). Says which step failed.
::testing::AssertionResult savedTwiceUnderOneKey(
    FakeService& service, QWidget* dialog, const QString& save, const QByteArray& method, const QString& path);

} // namespace oravela::tests
