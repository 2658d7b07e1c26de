/*
 * Builds a centred column with an icon, a title, the reason and a row of buttons, all in the
 * constructor. The view keeps no state of its own: both callbacks move into click connections
 * bound to the view, so they end with it. Whether access can be requested is settled once, at
 * construction, by whether onRequestAccess holds a callable.
 */
#include "features/home/access_denied_view.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/run_with_button_off.h"
#include "features/home/nav_icon_painter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

AccessDeniedView::AccessDeniedView(
    const QString& label, std::function<void()> onBack, std::function<QCoro::Task<>()> onRequestAccess, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("accessDeniedView"));
    auto* icon = new QLabel(this);
    icon->setPixmap(navIconPixmap(NavIcon::eyeOff, appColors().inkMuted, 56));
    auto* title = new QLabel(QStringLiteral("Acesso negado"), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(22);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    auto* reason = new QLabel(
        QStringLiteral("Você não tem permissão para acessar esta área (") + label + QStringLiteral(")."), this);
    reason->setProperty("textRole", QStringLiteral("muted"));
    reason->setWordWrap(true);
    reason->setAlignment(Qt::AlignCenter);
    reason->setMaximumWidth(440);
    // A wrapping label would otherwise settle for a narrow width and break a short reason early.
    // Text 300 wide asks for 308 and stays on one line; text 600 wide is held to 440 and wraps.
    reason->setMinimumWidth(qMin(440, reason->fontMetrics().horizontalAdvance(reason->text()) + 8));

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    buttons->addStretch();
    QPushButton* back = makeOutlinedButton(QStringLiteral("Voltar"), this);
    connect(back, &QPushButton::clicked, this, std::move(onBack));
    buttons->addWidget(back);
    // An empty function leaves "Voltar" as the only button; calling it on a click would throw
    // std::bad_function_call.
    if (onRequestAccess) {
        QPushButton* request = makeFilledButton(QStringLiteral("Solicitar acesso"), this);
        request->setIcon(navIcon(NavIcon::lockOpen, Qt::white, 18));
        // A second press while the approvers are read or the dialog is open opens no second one.
        connect(request, &QPushButton::clicked, this,
            [this, request, ask = std::move(onRequestAccess)] { runWithButtonOff(this, request, ask()); });
        buttons->addWidget(request);
    }
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch();
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(reason, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->addStretch();
}

} // namespace oravela

#include "moc_access_denied_view.cpp"
