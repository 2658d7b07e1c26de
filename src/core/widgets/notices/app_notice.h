#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace oravela {

class AppOverlay;

enum class AppNoticeType { info, success, warning, error };

// Optional parts of a notice; use designated initialisers:
//   AppNotice::success(this, u"Paciente salvo"_s, {.actionLabel = u"Desfazer"_s, .onAction = undo});
struct AppNoticeOptions
{
    QString actionLabel = {};
    std::function<void()> onAction = {};
    // Empty: 6 s for errors, 4 s for the other kinds.
    std::optional<std::chrono::milliseconds> duration = {};
    // The action the notice tells about: a newer notice of the same topic takes the place of the older one
    // at once (a later "Paciente cadastrado" puts away "Não foi possível confirmar… / Tentar de novo").
    QString topic = {};
};

// The one way to tell the user the outcome of an action: a short card at the top centre of the main
// window, above every page, that leaves by itself; raised from an open dialog, the stack shows at the top
// of that dialog, over its contents, until it closes. Calls never wait for the card to close.
// A context without the application's root overlay above it shows nothing. A message holding a raw
// transport failure is shown as its user text (friendlyNoticeText).
class AppNotice
{
public:
    AppNotice() = delete;

    static void show(QWidget* context, const QString& message, AppNoticeType type = AppNoticeType::info,
        const AppNoticeOptions& options = {});
    static void error(
        QWidget* context, const QString& message, const QString& actionLabel = {}, std::function<void()> onAction = {});
    static void success(QWidget* context, const QString& message, const AppNoticeOptions& options = {});
    static void warning(QWidget* context, const QString& message, const AppNoticeOptions& options = {});
    static void info(QWidget* context, const QString& message);
    // Puts away the notices of `topic` still showing (the action they told about was done after all).
    static void withdraw(QWidget* context, const QString& topic);

    // For code that holds the root overlay but no widget inside it.
    static void showOnOverlay(
        AppOverlay* overlay, const QString& message, AppNoticeType type, const AppNoticeOptions& options = {});
    static void errorOnOverlay(AppOverlay* overlay, const QString& message);
    // An error for `context`, or on the main window when that page has closed meanwhile (null).
    static void errorOrOnMainWindow(QWidget* context, const QString& message);
};

} // namespace oravela
