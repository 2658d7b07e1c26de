#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <initializer_list>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace oravela {

class AuthErrorBanner;
class AuthTextLink;

// Pieces the auth pages compose their cards from.
QLabel* authTitle(const QString& text);
// A centred line of body text under a title.
QLabel* authLine(const QString& text);
// A small muted line.
QLabel* authNote(const QString& text);
// A centred row "question + text button" ("Lembrou a senha?" Entrar).
QWidget* authQuestionRow(const QString& question, AuthTextLink* link);
// The top of a password form: its title, the line under it, and the error banner between two gaps.
AuthErrorBanner* addAuthFormHeading(QVBoxLayout* column, const QString& title, const QString& line);
// The bottom of a password form: the submit button, then "Lembrou a senha?" with the "Entrar" link, which
// runs `toLogin`.
AuthTextLink* addAuthFormEnd(QVBoxLayout* column, QWidget* submit, std::function<void()> toLogin);
// A horizontal divider line in the border colour.
QWidget* authDivider();
// Fills `screen` with the auth frame around `content`.
void setAuthPage(QWidget* screen, QWidget* content, int logoSize = 208, int maxWidth = 420);
// A column of alternative views of a page; the page shows one at a time.
QWidget* authViews(std::initializer_list<QWidget*> views);
// A column layout without margins for a card's content.
QVBoxLayout* authColumn(QWidget* owner);

// The text of a failed call made by an auth page: the standard text of a failed request with the page's
// fallback, or `otherFailure` for anything else.
QString authFailureText(std::exception_ptr error, const QString& fallback,
    const QString& otherFailure = QStringLiteral("Erro inesperado. Tente novamente."));

// The password rules of the forms that set a new one.
QString newPasswordError(const QString& password);
QString confirmationError(const QString& confirmation, const QString& password);

} // namespace oravela
