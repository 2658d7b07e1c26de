/*
 * Builds a centred error page in its constructor: a large code, a line of text and a button that
 * asks the router for the dashboard. It keeps no state, and its colours are read once, while it is
 * built.
 */
#include "app/not_found_screen.h"

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

NotFoundScreen::NotFoundScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notFoundScreen"));
    // A plain child QWidget does not fill its own background; with this set, Qt paints it in the
    // palette's Window colour.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, appColors().background);
    setPalette(background);

    auto* code = new QLabel(QStringLiteral("404"), this);
    QFont display = code->font();
    display.setPixelSize(57);
    display.setWeight(QFont::Bold);
    code->setFont(display);
    auto* text = new QLabel(QStringLiteral("Página não encontrada"), this);
    QFont titleFont = text->font();
    titleFont.setPixelSize(22);
    text->setFont(titleFont);
    // Only the colour comes from the style sheet, the size from the font set above.
    text->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().inkSoft.name()));
    QPushButton* home = makeFilledButton(QStringLiteral("Voltar ao início"), this);
    connect(
        home, &QPushButton::clicked, this, [] { readProvider(appRouterProvider).go(QStringLiteral("/dashboard")); });

    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    // This stretch and the one at the end share the spare height equally, which centres the
    // column.
    column->addStretch();
    column->addWidget(code, 0, Qt::AlignHCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(home, 0, Qt::AlignHCenter);
    column->addStretch();
}

} // namespace oravela

#include "moc_not_found_screen.cpp"
