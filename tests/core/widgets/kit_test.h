// A fixture for the widget kit's tests: its own provider scope with the theme applied, and a window of a
// chosen width to put widgets and open dialogs over.
#pragma once

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/notices/app_overlay.h"

#include "widget_driver.h"

#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oravela::tests {

class KitTest : public ::testing::Test
{
protected:
    KitTest()
    {
        const QString preferences = preferencesFilePath(m_folder.path());
        m_scope.overrideWith(
            preferencesProvider, [preferences](ProviderScope&) { return std::make_unique<Preferences>(preferences); });
        readProvider(appThemeProvider);
        m_overlay = new AppOverlay(&m_window);
        m_page = new QWidget;
        new QVBoxLayout(m_page);
        m_overlay->setContent(m_page);
        resizeWindow(1000, 700);
        m_window.show();
    }

    ~KitTest() override { closeTopLevelsBut(&m_window); }

    void resizeWindow(int width, int height = 700)
    {
        m_window.resize(width, height);
        m_overlay->resize(width, height);
    }

    // Puts a widget on the page (ownership taken).
    template <typename T> T* place(T* widget)
    {
        m_page->layout()->addWidget(widget);
        return widget;
    }

    ModalAnswers& answers() { return readProvider(modalAnswersProvider); }

    QTemporaryDir m_folder;
    ProviderScope m_scope;
    ProviderScope::Installed m_installed { m_scope };
    QWidget m_window;
    AppOverlay* m_overlay = nullptr;
    QWidget* m_page = nullptr;
};

} // namespace oravela::tests
