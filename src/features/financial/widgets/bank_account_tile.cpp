#include "features/financial/widgets/bank_account_tile.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/financial/models/financial_settings_rules.h"
#include "features/financial/widgets/bank_account_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace oravela {

BankAccountTile::BankAccountTile(const QJsonObject& account, bool canDelete, QWidget* parent)
    : PressableWidget(parent)
    , m_account(account)
    , m_canDelete(canDelete)
{
    setObjectName(QStringLiteral("bankAccount_") + jsonIdAsString(account.value(u"id")).value_or(QString()));
    setCursor(Qt::PointingHandCursor);
    const AppColorsExt& colors = appColors();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 0, 6);
    row->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"account_balance", colors.sage700, 22));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(account.value(u"name").toString());
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("font-weight: 600"));
    texts->addWidget(name);
    auto* subtitle = new QLabel(bankAccountSubtitle(account));
    subtitle->setObjectName(QStringLiteral("bankAccountSubtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1").arg(colors.inkMuted.name()));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* menu = new AppIconButton(AppIconKind::dropDown, QStringLiteral("Ações da conta"), this, 20, 36);
    menu->setIconName(QStringLiteral("more_vert"));
    menu->setObjectName(QStringLiteral("bankAccountMenu"));
    connect(menu, &QAbstractButton::clicked, this, &BankAccountTile::showMenu);
    m_menuButton = menu;
    row->addWidget(menu, 0, Qt::AlignVCenter);
    connect(this, &PressableWidget::clicked, this, [this] { emit editRequested(m_account); });
}

void BankAccountTile::showMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("bankAccountActions"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Editar"), this, [this] { emit editRequested(m_account); });
    if (m_canDelete)
        menu->addAction(QStringLiteral("Excluir"), this, [this] { emit deleteRequested(m_account); });
    menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
}

QWidget* bankAccountList(const JsonList& accounts, bool canDelete, QObject* receiver,
    std::function<void(const QJsonObject&)> edit, std::function<void(const QJsonObject&)> remove)
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QJsonObject& account : accounts) {
        if (column->count() > 0)
            column->addWidget(new DividerLine(list));
        auto* tile = new BankAccountTile(account, canDelete, list);
        QObject::connect(tile, &BankAccountTile::editRequested, receiver, edit);
        QObject::connect(tile, &BankAccountTile::deleteRequested, receiver, remove);
        column->addWidget(tile);
    }
    auto* card = new AppSurfaceCard;
    card->setContent(list);
    return card;
}

void editBankAccount(
    QObject* owner, QWidget* context, const std::optional<QJsonObject>& account, std::function<void()> saved)
{
    whileAlive(owner, showBankAccountDialog(context, account), [saved = std::move(saved)](bool done) {
        if (done)
            saved();
    });
}

void deleteBankAccount(
    QWidget* owner, QSet<QString>& inFlight, const QJsonObject& account, std::function<void()> changed)
{
    ConfirmOptions options { QStringLiteral("Excluir conta"),
        QStringLiteral("Remover \"%1\"?").arg(account.value(u"name").toString()), QStringLiteral("Excluir") };
    options.destructive = true;
    const QString id = jsonIdAsString(account.value(u"id")).value_or(QString());
    confirmThenWriteOnce(owner, inFlight, id,
        { options, [id] { return readProvider(financialRegisterApiProvider).deleteBankAccount(id); }, changed,
            [owner](std::exception_ptr error) {
                AppNotice::error(owner, errorNotice(QStringLiteral("Erro ao excluir"), error));
            },
            changed });
}

} // namespace oravela

#include "moc_bank_account_tile.cpp"
