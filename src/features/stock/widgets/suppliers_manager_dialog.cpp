/*
 * Shows the suppliers in a dialog where one can be chosen, created, edited or deleted. The first
 * show starts load(), and every answer ends in redraw(), which derives all visibility from
 * m_failed and m_suppliers. The form and the removal call load() again when something changed or
 * may have changed. The dialog closes with a supplier name, or an empty string for no choice,
 * which showSuppliersManagerDialog() turns into an optional.
 */
#include "features/stock/widgets/suppliers_manager_dialog.h"

#include "core/api/supplier/supplier_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "features/stock/supplier_form.h"
#include "features/stock/suppliers_manager.h"
#include "features/stock/widgets/supplier_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Plain text is forced so that QLabel does not try to detect and render markup in the message.
QLabel* mutedText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("muted"));
    return label;
}

} // namespace

SuppliersManagerDialog::SuppliersManagerDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("suppliersManagerDialog"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 480)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);

    auto* titleRow = new QWidget(this);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    auto* titleText = new QLabel(QStringLiteral("Fornecedores"), titleRow);
    titleText->setProperty("textRole", QStringLiteral("title"));
    titleLayout->addWidget(titleText, 1);
    auto* create = new AppCreateButton(QStringLiteral("Novo"), AppIconKind::add);
    create->setObjectName(QStringLiteral("suppliersManagerCreate"));
    connect(create, &AppCreateButton::clicked, this, [this] { openForm(std::nullopt); });
    titleLayout->addWidget(create);
    column->addWidget(new AppDialogTitle(titleRow, this));

    m_message = mutedText(QString(), this);
    m_message->setObjectName(QStringLiteral("suppliersManagerMessage"));
    column->addWidget(m_message);
    auto* spinner = new BusySpinner(28, appColors().sage500, this);
    m_spinner = spinner;
    m_spinner->setMinimumHeight(120);
    column->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_hint = mutedText(QStringLiteral("Toque em um fornecedor para usá-lo no campo."), this);
    column->addWidget(m_hint);
    // Cards here are drawn without badges and without the e-mail in the contact line.
    m_list = new DataCardList(supplierCardContent(false, false), this);
    m_list->setObjectName(QStringLiteral("suppliersManagerList"));
    m_list->setShowActions(true);
    m_list->setMaximumHeight(400);
    // A tap on a card closes the dialog with the trimmed name. A name of only spaces becomes empty
    // and is read by the caller as no choice.
    connect(m_list, &DataCardList::cardActivated, this,
        [this](const QJsonObject& supplier) { closeWith(readText(supplier, u"name").trimmed()); });
    connect(m_list, &DataCardList::actionTriggered, this, [this](const QJsonObject& supplier, const QString& key) {
        if (key == u"edit")
            openForm(supplier);
        else if (key == u"delete")
            remove(supplier);
    });
    column->addWidget(m_list, 1);

    auto* close = makeTextButton(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("suppliersManagerClose"));
    // Closing hands on the name last saved from the form, so a supplier just created is chosen
    // without a tap on its card. If nothing was saved, the answer is an empty string.
    connect(close, &QPushButton::clicked, this,
        [this] { closeWith(m_savedName ? QVariant(*m_savedName) : QVariant(QString())); });
    column->addWidget(new DialogActions({ close }, this));
    // Puts the widgets in their waiting state, with the spinner visible and the list hidden,
    // before the first reading begins.
    redraw();
}

// A dialog can receive more than one show event, and m_started limits the automatic reading to the
// first.
void SuppliersManagerDialog::showEvent(QShowEvent* event)
{
    AppDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        load();
    }
}

// Each reading takes a new number, and only the latest may change the dialog. If reading 1 is
// still under way when a saved form starts reading 2, the answer to 1 finds m_reading at 2 and is
// dropped, so an old list cannot replace a newer one. The rows already shown stay up during a new
// reading.
void SuppliersManagerDialog::load()
{
    const int reading = ++m_reading;
    whileAlive(
        this, readProvider(supplierApiProvider).getSuppliers(),
        [this, reading](JsonList suppliers) {
            if (reading != m_reading)
                return;
            m_suppliers = std::move(suppliers);
            m_failed = false;
            redraw();
        },
        [this, reading](std::exception_ptr) {
            if (reading != m_reading)
                return;
            // The earlier list is kept in m_suppliers, but the failure takes precedence in
            // redraw() until a later reading succeeds.
            m_failed = true;
            redraw();
        });
}

// Exactly one of three things shows: the message after a failure or for an empty list, the spinner
// while nothing has been read yet, or the hint with the list. An unset m_suppliers means not read,
// which is different from read and empty.
void SuppliersManagerDialog::redraw()
{
    const bool listed = !m_failed && m_suppliers && !m_suppliers->isEmpty();
    if (m_failed)
        m_message->setText(QStringLiteral("Não foi possível carregar os fornecedores."));
    else if (m_suppliers && m_suppliers->isEmpty())
        m_message->setText(QStringLiteral("Nenhum fornecedor cadastrado."));
    m_message->setVisible(m_failed || (m_suppliers && m_suppliers->isEmpty()));
    m_spinner->setVisible(!m_failed && !m_suppliers);
    m_hint->setVisible(listed);
    m_list->setVisible(listed);
    // The list is emptied when hidden, so no old cards remain in it after a failure.
    m_list->setRecords(listed ? *m_suppliers : JsonList());
    adjustSize();
}

// Without a supplier the form opens blank for a new one. A later save replaces m_savedName, while
// an unconfirmed one leaves the earlier name in place and only reads the list again.
void SuppliersManagerDialog::openForm(const std::optional<QJsonObject>& supplier)
{
    whileAlive(this, showSupplierFormDialog(this, supplier), [this](const SupplierFormEnd& end) {
        if (!end.changed())
            return;
        // After a lost answer the list is read again but no name is handed on: it would be a guess.
        if (end.savedName)
            m_savedName = end.savedName;
        load();
    });
}

// An unconfirmed removal also reads the list again, since that is the way to learn whether the
// supplier is still there. m_removing is a member, so it lives as long as the callbacks that use
// it.
void SuppliersManagerDialog::remove(const QJsonObject& supplier)
{
    deleteSupplierOnce(this, m_removing, supplier, [this](SupplierRemoval removal) {
        if (removal != SupplierRemoval::kept)
            load();
    });
}

// A dialog dismissed without an answer and one closed with an empty name both give nullopt, so a
// returned string is never empty.
QCoro::Task<std::optional<QString>> showSuppliersManagerDialog(QWidget* context)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new SuppliersManagerDialog(context), SuppliersManagerDialog::dialogKey);
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_suppliers_manager_dialog.cpp"
