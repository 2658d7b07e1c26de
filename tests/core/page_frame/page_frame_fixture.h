#pragma once

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_theme.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace oravela::tests {

// Its own scope with the theme applied, and a window of a chosen width holding the widget under test.
class PageFrameTest : public ::testing::Test
{
protected:
    PageFrameTest()
    {
        const QString preferences = preferencesFilePath(m_folder.path());
        m_scope.overrideWith(
            preferencesProvider, [preferences](ProviderScope&) { return std::make_unique<Preferences>(preferences); });
        readProvider(appThemeProvider);
        m_window.setObjectName(QStringLiteral("testWindow"));
        auto* layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        m_window.setAttribute(Qt::WA_StyledBackground);
    }

    template <typename T> T* show(T* widget, int width, int height = 640)
    {
        m_window.layout()->addWidget(widget);
        m_window.show();
        resize(width, height);
        return widget;
    }

    void resize(int width, int height = 640)
    {
        m_window.resize(width, height);
        settle();
    }

    // Runs the layout passes Qt posts after a change, as the next turn of the event loop would.
    static void settle()
    {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    QTemporaryDir m_folder;
    ProviderScope m_scope;
    ProviderScope::Installed m_installed { m_scope };
    QWidget m_window;
};

} // namespace oravela::tests
