#include "features/financial/widgets/bank_account_tile.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/financial/models/financial_settings_rules.h"
#include "features/financial/widgets/bank_account_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

BankAccountTile::BankAccountTile(const QJsonObject& account, bool canDelete, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bankAccount_") + jsonIdAsString(account.value(u"id")).value_or(QString()));
    auto* row = new QHBoxLayout(this);
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(account.value(u"name").toString());
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("font-weight: 600"));
    texts->addWidget(name);
    auto* subtitle = new QLabel(bankAccountSubtitle(account));
    subtitle->setObjectName(QStringLiteral("bankAccountSubtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    QPushButton* edit = makeTextButton(QStringLiteral("Editar"));
    connect(edit, &QPushButton::clicked, this, [this, account] { emit editRequested(account); });
    row->addWidget(edit);
    if (canDelete) {
        QPushButton* remove = makeTextButton(QStringLiteral("Excluir"));
        connect(remove, &QPushButton::clicked, this, [this, account] { emit deleteRequested(account); });
        row->addWidget(remove);
    }
}

void editBankAccount(
    QObject* owner, QWidget* context, const std::optional<QJsonObject>& account, std::function<void()> saved)
{
    whileAlive(owner, showBankAccountDialog(context, account), [saved = std::move(saved)](bool done) {
        if (done)
            saved();
    });
}

void deleteBankAccount(QObject* owner, QWidget* context, const QJsonObject& account, std::function<void()> deleted)
{
    ConfirmOptions options { QStringLiteral("Excluir conta"),
        QStringLiteral("Remover \"%1\"?").arg(account.value(u"name").toString()), QStringLiteral("Excluir") };
    options.destructive = true;
    const QString id = jsonIdAsString(account.value(u"id")).value_or(QString());
    const QPointer<QWidget> where(context);
    whileAlive(owner, confirmAction(context, options), [owner, where, id, deleted = std::move(deleted)](bool yes) {
        if (!yes || !where)
            return;
        whileAlive(
            owner, readProvider(financialRegisterApiProvider).deleteBankAccount(id), [deleted] { deleted(); },
            [where](std::exception_ptr error) {
                if (where)
                    AppNotice::error(where, errorNotice(QStringLiteral("Erro ao excluir"), error));
            });
    });
}

} // namespace oravela

#include "moc_bank_account_tile.cpp"
