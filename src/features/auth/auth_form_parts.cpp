/*
 * Builds the shared pieces of the auth pages and holds their password checks and failure texts.
 * Most builders return widgets without a parent, which get one when the layout they are added to
 * belongs to a widget. The form helpers append to a column the caller already has, heading first
 * and ending last, and hand back the banner or link the caller may still need.
 */
#include "features/auth/auth_form_parts.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/theme/app_colors.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_page_layout.h"
#include "features/auth/widgets/auth_text_link.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

QLabel* authTitle(const QString& text)
{
    auto* title = new QLabel(text);
    title->setProperty("textRole", QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    return title;
}

QLabel* authLine(const QString& text)
{
    auto* line = new QLabel(text);
    line->setProperty("textRole", QStringLiteral("muted"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    return line;
}

QLabel* authNote(const QString& text)
{
    auto* note = new QLabel(text);
    note->setProperty("textRole", QStringLiteral("caption"));
    note->setWordWrap(true);
    return note;
}

// The row takes over the link as its child. Equal stretches on both sides keep the pair centred at
// any width.
QWidget* authQuestionRow(const QString& question, AuthTextLink* link)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(question);
    label->setProperty("textRole", QStringLiteral("muted"));
    layout->addStretch(1);
    layout->addWidget(label);
    layout->addWidget(link);
    layout->addStretch(1);
    return row;
}

// The gaps are spacers of their own, so they remain when the banner is hidden.
AuthErrorBanner* addAuthFormHeading(QVBoxLayout* column, const QString& title, const QString& line)
{
    column->addWidget(authTitle(title));
    column->addSpacing(8);
    column->addWidget(authLine(line));
    auto* banner = new AuthErrorBanner;
    column->addSpacing(16);
    column->addWidget(banner);
    column->addSpacing(16);
    return banner;
}

AuthTextLink* addAuthFormEnd(QVBoxLayout* column, QWidget* submit, std::function<void()> toLogin)
{
    column->addSpacing(24);
    column->addWidget(submit);
    auto* login = new AuthTextLink(QStringLiteral("Entrar"), AuthTextLink::Tone::primary);
    // The link is also the connection's context, so the callback goes away with it. Anything the
    // callback captures must stay valid as long as the link can be clicked.
    QObject::connect(login, &QAbstractButton::clicked, login, std::move(toLogin));
    column->addSpacing(8);
    column->addWidget(authQuestionRow(QStringLiteral("Lembrou a senha?"), login));
    return login;
}

QWidget* authDivider()
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A plain frame does not fill itself; this makes it paint the Window colour set below. That
    // colour is read once, at creation.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, appColors().border);
    line->setPalette(palette);
    return line;
}

// Installs a layout on `screen`, so it must be called once and on a widget that has none yet.
void setAuthPage(QWidget* screen, QWidget* content, int logoSize, int maxWidth)
{
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AuthPageLayout(content, logoSize, maxWidth, screen));
}

// Adds the views one below the other and hides none of them; the page has to set which one is
// visible.
QWidget* authViews(std::initializer_list<QWidget*> views)
{
    auto* column = new QWidget;
    QVBoxLayout* layout = authColumn(column);
    for (QWidget* view : views)
        layout->addWidget(view);
    return column;
}

// Spacing is zero, so the gaps in a column are exactly those its user adds. `owner` must not have
// a layout already.
QVBoxLayout* authColumn(QWidget* owner)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// Rethrows the stored exception to learn its type, so `error` must hold one: rethrowing a null
// pointer is undefined. The request failure is caught first, before the handler that takes
// everything else.
QString authFailureText(std::exception_ptr error, const QString& fallback, const QString& otherFailure)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return messageFromRequestError(failure, fallback);
    } catch (...) {
        return otherFailure;
    }
}

// An empty result means the password is accepted. Nothing typed gets its own message, 7 characters
// are too short and 8 pass. The length counts UTF-16 units, so an emoji outside the basic plane
// counts as two.
QString newPasswordError(const QString& password)
{
    if (password.isEmpty())
        return QStringLiteral("Informe a senha");
    if (password.size() < 8)
        return QStringLiteral("Mínimo de 8 caracteres");
    return {};
}

// The comparison is exact, including case and spaces. Two empty fields match, so the empty case is
// left to `newPasswordError`.
QString confirmationError(const QString& confirmation, const QString& password)
{
    return confirmation == password ? QString() : QStringLiteral("As senhas não coincidem");
}

} // namespace oravela
