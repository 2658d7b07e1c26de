#pragma once

#include "dev_context.h"
#include "service_fixture.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <initializer_list>

namespace oravela {
class AppOverlay;
class AuthNotifier;
class ModalAnswers;
} // namespace oravela

namespace oravela::tests {

// A screen as a user meets it: the development service's routes and demo data behind the fake service,
// the demo owner signed in, the program's theme, and a window with the root overlay (so notices show) to
// put the screen in.
class ScreenTest : public ServiceTest
{
protected:
    ScreenTest();
    ~ScreenTest() override;
    void SetUp() override;

    dev::DevContext& devService() { return m_dev; }
    // The session, signed in as the demo owner ("demo@oravela.dev").
    AuthNotifier& session();
    // Changes the signed-in user's map (permissions, unit scope) as a refresh from the service would.
    void changeUser(const QJsonObject& changes);

    // Puts `screen` in the window (ownership taken) and shows it.
    template <typename T> T* show(T* screen)
    {
        place(screen);
        return screen;
    }
    void resizeWindow(int width, int height);
    QWidget& window() { return m_window; }

    // The texts of the notices on screen now, oldest first.
    QStringList notices() const;
    ModalAnswers& answers();

private:
    void place(QWidget* screen);

    dev::DevContext m_dev;
    QTemporaryDir m_folder;
    QWidget m_window;
    AppOverlay* m_overlay = nullptr;
};

// The visible top-level dialog of type T, or null.
template <typename T> T* visibleDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace oravela::tests
