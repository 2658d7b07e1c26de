// The review's "Detalhes" and "Resumo" tabs and the approval of the AI invoice import dialog.

#include "core/api/supplier/supplier_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/services/stock_ai_import_approval.h"
#include "features/stock/stock_date_field.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/widgets/stock_ai_import_dialog.h"
#include "features/stock/widgets/stock_ai_import_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The same red as the rgba(196,92,76) in the summary's warning box: 0xC4 is 196, 0x5C is 92 and
// 0x4C is 76. A new shade has to be set in both places.
const QColor warningRed(0xC4, 0x5C, 0x4C);

// The style rule is tied to the object name, so the border is drawn on the frame itself and not on
// the labels and fields placed inside it. The name must therefore work as a style sheet id.
QFrame* reviewPanel(QWidget* parent, const QString& name)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setStyleSheet(
        QStringLiteral("#%1 { border: 1px solid %2; border-radius: 8px; }").arg(name, appColors().borderSoft.name()));
    return box;
}

// The label becomes placeholder, tooltip and accessible name but is not drawn above the field, so
// callers wrap the result in stockAiImportCaptioned(). The text goes in through the constructor,
// so a textChanged handler connected by the caller does not run for the initial value.
QLineEdit* reviewField(const QString& label, const QString& text, int width, bool enabled, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setPlaceholderText(label);
    field->setToolTip(label);
    field->setAccessibleName(label);
    field->setFixedWidth(width);
    field->setEnabled(enabled);
    return field;
}

// Takes whole cents. Sums kept in micros go through stockMicrosToCents() first.
QString reviewMoney(qint64 cents) { return u"R$ " + stockAiCentsText(cents); }

// Falls back to "Padrão" in three cases: an empty id, an id that is not in the list, and a
// location without a name.
QString reviewLocationName(const JsonList& locations, const QString& id)
{
    for (const QJsonObject& location : locations) {
        // Ids are compared as text, so a JSON 7 and a JSON "7" both match the id "7". The empty
        // check keeps a line without a location from matching a record whose own id is missing,
        // which also reads as empty text.
        if (!id.isEmpty() && location.value(u"id").toVariant().toString() == id) {
            const QString name = location.value(u"name").toString();
            return name.isEmpty() ? QStringLiteral("Padrão") : name;
        }
    }
    return QStringLiteral("Padrão");
}

// The "Confira antes de lançar" question: the warnings, and the reason when the value differs.
class StockAiImportCheckDialog : public AppDialog
{
public:
    // Going ahead closes with a string: the trimmed reason when the value differs, an empty one
    // otherwise. "Voltar e revisar" rejects without a string, and askBeforeApproving() relies on
    // that difference to tell the two apart.
    StockAiImportCheckDialog(QWidget* context, const QStringList& warnings, bool diverges)
        : AppDialog(dialogParentFor(context))
    {
        setObjectName(QStringLiteral("stockAiImportCheck"));
        const QWidget* window = dialogParentFor(context);
        // With no parent window there is no width to measure, so 1280 takes its place.
        setFixedWidth(int(DialogMetrics::dialogWidth(window ? window->width() : 1280, 520)));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(10);
        column->addWidget(new AppDialogTitle(QStringLiteral("Confira antes de lançar"), this));
        for (const QString& warning : warnings)
            column->addWidget(stockAiImportLabel(u"• " + warning, this));
        auto* go = makeFilledButton(QStringLiteral("Lançar mesmo assim"), this);
        go->setObjectName(QStringLiteral("stockAiImportGo"));
        // A differing value makes the reason compulsory, while other warnings need only a
        // confirmation.
        if (diverges) {
            auto* reason = new QLineEdit(this);
            reason->setObjectName(QStringLiteral("stockAiImportReason"));
            reason->setAccessibleName(QStringLiteral("Escreva o motivo da diferença *"));
            column->addWidget(stockAiImportLabel(QStringLiteral("Escreva o motivo da diferença *"), this));
            reason->setPlaceholderText(QStringLiteral("Ex.: R$ 98,00 de frete aéreo na nota"));
            column->addWidget(reason);
            column->addWidget(
                stockAiImportLabel(QStringLiteral("O motivo fica registrado na movimentação e na auditoria."), this,
                    QStringLiteral("caption")));
            // The field starts empty and textChanged fires only on a change, so the button has to
            // be disabled by hand here. From then on it follows the trimmed text: three spaces
            // leave it disabled, "frete" enables it.
            go->setEnabled(false);
            connect(reason, &QLineEdit::textChanged, go,
                [go](const QString& text) { go->setEnabled(!text.trimmed().isEmpty()); });
            connect(go, &QPushButton::clicked, this, [this, reason] { closeWith(reason->text().trimmed()); });
            reason->setFocus();
        } else {
            column->addWidget(stockAiImportLabel(QStringLiteral("Deseja avançar mesmo assim?"), this));
            // An empty string still counts as an answer, unlike a rejected dialog.
            connect(go, &QPushButton::clicked, this, [this] { closeWith(QString()); });
        }
        auto* back = makeOutlinedButton(QStringLiteral("Voltar e revisar"), this);
        connect(back, &QPushButton::clicked, this, &QDialog::reject);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(back);
        buttons->addWidget(go);
        column->addLayout(buttons);
    }
};

} // namespace

// Each field is filled from m_import and writes its edits straight back, so building the tab again
// shows what was typed. Fields are built disabled while an approval is running.
QWidget* StockAiImportDialog::details()
{
    auto* content = new QWidget(m_review);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);
    column->addWidget(stockAiImportLabel(QStringLiteral("Fornecedor"), content, QStringLiteral("subtitle")));
    column->addWidget(supplierPanel(content));
    column->addWidget(stockAiImportLabel(QStringLiteral("Nota fiscal"), content, QStringLiteral("subtitle")));
    auto* invoice = reviewPanel(content, QStringLiteral("stockAiImportInvoice"));
    auto* flow = new FlowLayout(invoice, 12, 8);
    flow->setContentsMargins(12, 12, 12, 12);
    auto* number = reviewField(QStringLiteral("Número da nota"), m_import->invoiceNumber, 200, !m_approving, invoice);
    number->setObjectName(QStringLiteral("stockAiImportNumber"));
    // Only the subtitle's text is refreshed, not the whole tab, so the field keeps its focus and
    // cursor while the user types.
    connect(number, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_import->invoiceNumber = text;
        m_subtitle->setText(subtitle());
    });
    flow->addWidget(stockAiImportCaptioned(QStringLiteral("Número da nota"), number, invoice));
    const QString total = m_import->invoiceTotalCents
        ? AppMasks::formatCurrency(double(*m_import->invoiceTotalCents) / 100.0)
        : QString();
    auto* value = reviewField(QStringLiteral("Valor da nota"), total, 200, !m_approving, invoice);
    value->setObjectName(QStringLiteral("stockAiImportTotal"));
    installInputFormatter(value, std::shared_ptr<InputFormatter>(AppMasks::currency()));
    // Connected after the initial text and the formatter are in place, so setting those up does
    // not write to m_import.
    connect(value, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::optional<qint64> cents = AppMasks::parseCurrencyCents(text);
        // Text that cannot be read and amounts of zero or less are stored as no total, which the
        // summary shows as "—". A parsed 15000 is kept as it is, meaning R$ 150,00.
        m_import->invoiceTotalCents = cents && *cents > 0 ? cents : std::nullopt;
        renderStatus();
    });
    flow->addWidget(stockAiImportCaptioned(QStringLiteral("Valor da nota"), value, invoice));
    const QDate today = readProvider(clinicClockProvider).today();
    // Accepts dates from 1825 days (5 × 365) before the clinic's today up to 30 days after it. The
    // callback takes an optional, so a cleared date is stored as no date.
    auto* issued = new StockDateField(
        QStringLiteral("Data de emissão"), m_import->issueDate, today.addDays(-1825), today.addDays(30),
        [this](std::optional<QDate> date) { m_import->issueDate = date; }, invoice);
    issued->setObjectName(QStringLiteral("stockAiImportIssued"));
    issued->setPickerTitle(QStringLiteral("Data de emissão da nota"));
    issued->setFixedWidth(200);
    issued->setEnabled(!m_approving);
    flow->addWidget(issued);
    column->addWidget(invoice);
    column->addStretch(1);
    return stockAiImportScroll(content, m_review);
}

// Takes one of two shapes, decided by supplierId alone: with an id it shows the linked supplier
// and stops, without one it offers to register or link. Both shapes keep the three text fields
// editable outside an approval.
QWidget* StockAiImportDialog::supplierPanel(QWidget* parent)
{
    auto* box = reviewPanel(parent, QStringLiteral("stockAiImportSupplier"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    auto* fields = new QWidget(box);
    auto* flow = new FlowLayout(fields, 12, 8);
    // Each row names the StockAiImport member its field edits, so one loop can fill and bind all
    // three. A further text field needs only another row.
    const struct
    {
        QString label;
        QString StockAiImport::*value;
        int width;
    } rows[] { { QStringLiteral("Nome Fantasia (como a nota chama)"), &StockAiImport::supplier, 300 },
        { QStringLiteral("Razão Social"), &StockAiImport::supplierLegalName, 300 },
        { QStringLiteral("CNPJ/CPF"), &StockAiImport::supplierDocument, 200 } };
    for (const auto& row : rows) {
        auto* field = reviewField(row.label, (*m_import).*(row.value), row.width, !m_approving, fields);
        // The member pointer is copied for the handler because `rows` is gone once this method
        // returns, while the handler lives as long as the field. Capturing `row` by reference
        // would leave it dangling.
        QString StockAiImport::*member = row.value;
        connect(field, &QLineEdit::textChanged, this, [this, member](const QString& text) {
            (*m_import).*member = text;
            m_subtitle->setText(subtitle());
        });
        flow->addWidget(stockAiImportCaptioned(row.label, field, fields));
    }
    column->addWidget(fields);
    // Already linked: the early return leaves out the register and link buttons.
    if (!m_import->supplierId.isEmpty()) {
        auto* linkedRow = new QHBoxLayout;
        linkedRow->setSpacing(6);
        auto* mark = new QLabel(box);
        mark->setObjectName(QStringLiteral("stockAiImportSupplierLinkedMark"));
        mark->setPixmap(iconPixmap(u"check_circle", QColor(0x5A, 0x8B, 0x6C), 18));
        linkedRow->addWidget(mark);
        auto* linked = stockAiImportLabel(u"Cadastrado como " + m_import->supplierName + u".", box);
        linked->setObjectName(QStringLiteral("stockAiImportSupplierLinked"));
        linked->setStyleSheet(QStringLiteral("color: #5A8B6C;"));
        linkedRow->addWidget(linked, 1);
        column->addLayout(linkedRow);
        return box;
    }
    column->addWidget(stockAiImportLabel(QStringLiteral("Este fornecedor ainda não está no seu cadastro."), box));
    auto* buttons = new QHBoxLayout;
    auto* create = makeOutlinedButton(QStringLiteral("Cadastrar fornecedor"), box);
    create->setObjectName(QStringLiteral("stockAiImportRegisterSupplier"));
    // The disabled button is what keeps a second registration from starting, since
    // registerSupplier() does not test m_supplierBusy itself. Any new way of starting it has to
    // check the flag too.
    create->setEnabled(!m_approving && !m_supplierBusy);
    // The completion callback is empty because the coroutine renders and shows its notices itself.
    connect(create, &QPushButton::clicked, this, [this] { whileAlive(this, registerSupplier(), [] {}); });
    buttons->addWidget(create);
    // Linking needs at least one registered supplier to choose from, so the button is left out
    // when the list is empty.
    if (!m_import->suppliers().isEmpty()) {
        auto* link = makeTextButton(QStringLiteral("Já tenho, com outro nome"), box);
        link->setObjectName(QStringLiteral("stockAiImportLinkSupplier"));
        link->setEnabled(!m_approving && !m_supplierBusy);
        connect(link, &QPushButton::clicked, this, [this] { whileAlive(this, linkSupplier(), [] {}); });
        buttons->addWidget(link);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    return box;
}

// Shared ending of registerSupplier() and linkSupplier(). It has to be called after a success as
// well, because it is what clears m_supplierBusy. True means the failure has been shown and the
// caller must stop; on false the caller stores its result and renders.
bool StockAiImportDialog::supplierCallFailed(std::exception_ptr failure, const QString& message)
{
    m_supplierBusy = false;
    if (!failure)
        return false;
    // The flag is cleared before this render because supplierPanel() reads it when it creates the
    // buttons.
    render();
    // A lost answer may hide a change that was made: said as unsure, and the same ask resends it under its key.
    if (isOutcomeUnknown(failure))
        AppNotice::warning(this, unconfirmedSaveText(failure));
    else
        AppNotice::error(this, message);
    return true;
}

// Creates a supplier from the invoice's data and links the invoice to it. The link is stored only
// after the call succeeds, so a failure leaves supplierId as it was.
QCoro::Task<> StockAiImportDialog::registerSupplier()
{
    // The dialog can be destroyed while the call is awaited. After each co_await, `self` must be
    // tested before any member is touched.
    QPointer<StockAiImportDialog> self(this);
    if (m_import->supplier.trimmed().isEmpty()) {
        AppNotice::info(this, QStringLiteral("Informe o nome do fornecedor."));
        co_return;
    }
    // Taken once, before the wait. The text fields stay editable during the call, yet begin(), the
    // request and failed() must all see the same body for the write to be recognised as one.
    const QJsonObject body = m_import->supplierBody();
    m_supplierBusy = true;
    render();
    QJsonObject created;
    std::exception_ptr failure;
    try {
        // The optional lets the task be created inside the guard's scope and awaited outside it. A
        // QCoro task starts running as soon as it is created, so the request begins while the
        // guard is in place, and the guard is gone before this coroutine suspends.
        std::optional<QCoro::Task<QJsonObject>> create;
        {
            const WriteActionGuard keys(m_import->supplierWrites.begin(body));
            create.emplace(readProvider(supplierApiProvider).createSupplier(body));
        }
        auto awaitedCreated = co_await std::move(*create);
        created = std::move(awaitedCreated);
    } catch (...) {
        // Only kept here: dealing with it needs the dialog, which may no longer exist, so that
        // waits until after the `self` check.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Reached on success too, with a null failure, so the write's bookkeeping hears of both
    // outcomes. It must stay ahead of the early return below.
    m_import->supplierWrites.failed(body, failure);
    if (supplierCallFailed(failure, QStringLiteral("Não foi possível cadastrar o fornecedor.")))
        co_return;
    m_import->suppliers().append(created);
    // Setting the id is what turns supplierPanel() to its linked shape at the next build, so it
    // comes before the render. The name comes from the service's answer, not from the typed text.
    m_import->supplierId = created.value(u"id").toVariant().toString();
    m_import->supplierName = created.value(u"name").toString();
    render();
    AppNotice::success(this, QStringLiteral("Fornecedor %1 cadastrado.").arg(m_import->supplierName));
}

// Links the invoice to a supplier that is already registered, and saves the invoice's names on
// that supplier as alternate names. Saving comes first: if it fails, the invoice stays unlinked.
QCoro::Task<> StockAiImportDialog::linkSupplier()
{
    QPointer<StockAiImportDialog> self(this);
    QList<AppChoiceOption> options;
    for (const QJsonObject& supplier : m_import->suppliers()) {
        const QString name = supplier.value(u"name").toString();
        const QString legal = supplier.value(u"legal_name").toString();
        options.append(AppChoiceOption { supplier.value(u"id").toVariant().toString(), AppIconKind::handshake,
            name.isEmpty() ? QStringLiteral("—") : name, legal });
    }
    QCoro::Task<std::optional<QVariant>> choosing
        = showAppChoiceDialog(this, options, QString(), QStringLiteral("Este fornecedor já está cadastrado como…"));
    const std::optional<QVariant> chosen = co_await std::move(choosing);
    // Closing the choice without picking leaves everything as it was, since the busy flag is not
    // set until later.
    if (!self || !chosen)
        co_return;
    QJsonObject supplier;
    // The choice carries only the id as text, so the full record is looked up again for its
    // alternate names and its display name.
    for (const QJsonObject& candidate : m_import->suppliers()) {
        if (candidate.value(u"id").toVariant().toString() == chosen->toString())
            supplier = candidate;
    }
    // The request carries the full list, so the names already stored are copied before the
    // invoice's own are added. With "A" stored, a trade name "B" and a legal name "C", it sends A,
    // B, C; an empty invoice name is skipped.
    QJsonArray names;
    for (const QJsonValue& name : supplier.value(u"alternate_names").toArray())
        names.append(name.toString());
    if (!m_import->supplier.trimmed().isEmpty())
        names.append(m_import->supplier.trimmed());
    if (!m_import->supplierLegalName.isEmpty())
        names.append(m_import->supplierLegalName);
    const QString id = chosen->toString();
    const QJsonObject body { { "alternate_names", names } };
    // Set only now, after the choice, so that cancelling needs no clean-up. supplierCallFailed()
    // clears it on both outcomes.
    m_supplierBusy = true;
    render();
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> update = readProvider(supplierApiProvider).updateSupplier(id, body);
        co_await std::move(update);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (supplierCallFailed(failure, QStringLiteral("Não foi possível guardar o nome.")))
        co_return;
    m_import->supplierId = id;
    m_import->supplierName = supplier.value(u"name").toString();
    render();
    AppNotice::success(this, QStringLiteral("Nome da nota guardado em %1.").arg(m_import->supplierName));
}

// Counts, units and table rows are all taken from the lines that are ready. Lines still missing
// something do not appear here.
QWidget* StockAiImportDialog::summary()
{
    auto* content = new QWidget(m_review);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(12);
    // Quantities are summed as whole thousandths, so fractions add up exactly: 2.5 units and 1
    // unit give 2500 + 1000 = 3500, and only the formatted text turns that back into 3.5.
    qint64 units = 0;
    for (const StockAiImportLine* line : m_import->readyLines())
        units += line->quantityThousandths();
    // A flat list of caption and value pairs: even positions hold captions, odd ones their values.
    // The eight entries make four tiles, so a new tile needs both strings, side by side.
    const QStringList tiles { QStringLiteral("Itens"), QString::number(m_import->readyCount()),
        QStringLiteral("Unidades na NF"), formatStockThousandths(units), QStringLiteral("Valor total"),
        reviewMoney(stockMicrosToCents(m_import->itemsTotalMicros())), QStringLiteral("Valor da NF"),
        m_import->invoiceTotalCents ? reviewMoney(*m_import->invoiceTotalCents) : QStringLiteral("—") };
    auto* tileRow = new QHBoxLayout;
    for (qsizetype index = 0; index + 1 < tiles.size(); index += 2) {
        // The index is halved to number the tiles 0 to 3, which gives each its own object name and
        // so its own border rule.
        auto* tile = reviewPanel(content, QStringLiteral("stockAiImportTile%1").arg(index / 2));
        auto* tileColumn = new QVBoxLayout(tile);
        tileColumn->addWidget(stockAiImportLabel(tiles.at(index), tile, QStringLiteral("caption")));
        auto* value = stockAiImportLabel(tiles.at(index + 1), tile);
        value->setStyleSheet(QStringLiteral("font-weight: 600;"));
        tileColumn->addWidget(value);
        tileRow->addWidget(tile, 1);
    }
    column->addLayout(tileRow);
    // confirmAndApprove() asks about this same list, so the box shows in advance what the user
    // will have to confirm.
    const QStringList warnings = m_import->divergences();
    if (!warnings.isEmpty()) {
        auto* box = new QFrame(content);
        box->setObjectName(QStringLiteral("stockAiImportWarnings"));
        box->setStyleSheet(QStringLiteral("#stockAiImportWarnings { background: rgba(196,92,76,8%); border: 1px solid "
                                          "rgba(196,92,76,40%); border-radius: 8px; }"));
        auto* boxColumn = new QVBoxLayout(box);
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(6);
        auto* mark = new QLabel(box);
        mark->setObjectName(QStringLiteral("stockAiImportWarningsMark"));
        mark->setPixmap(iconPixmap(u"warning", warningRed, 18));
        titleRow->addWidget(mark);
        auto* title = stockAiImportLabel(QStringLiteral("Confira antes de aprovar"), box);
        title->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(warningRed.name()));
        titleRow->addWidget(title, 1);
        boxColumn->addLayout(titleRow);
        for (const QString& warning : warnings)
            boxColumn->addWidget(stockAiImportLabel(u"• " + warning, box));
        column->addWidget(box);
    }
    auto* heading = new QHBoxLayout;
    heading->addWidget(
        stockAiImportLabel(QStringLiteral("O que vai entrar no estoque"), content, QStringLiteral("subtitle")), 1);
    auto* add = makeOutlinedButton(QStringLiteral("Adicionar item manualmente"), content);
    add->setObjectName(QStringLiteral("stockAiImportAddLine"));
    // No line can be added from here while the approval is working through the import.
    add->setEnabled(!m_approving);
    connect(add, &QPushButton::clicked, this, [this] { whileAlive(this, addManualLine(), [] {}); });
    heading->addWidget(add);
    column->addLayout(heading);
    column->addWidget(summaryTable(content));
    column->addStretch(1);
    return stockAiImportScroll(content, m_review);
}

// Builds the table as one grid: row 0 is the header, and each ready line takes the next row. Every
// row first gets a full-width band for its background, then its cells on top.
QWidget* StockAiImportDialog::summaryTable(QWidget* parent)
{
    auto* box = reviewPanel(parent, QStringLiteral("stockAiImportTable"));
    const std::vector<const StockAiImportLine*> ready = m_import->readyLines();
    // With nothing ready there is no grid, just a hint on what to fill in. It returns before the
    // minimum width is set, so the hint can still wrap in a narrow dialog.
    if (ready.empty()) {
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(
            stockAiImportLabel(QStringLiteral("Nenhum item pronto ainda. Aponte o insumo e informe a quantidade "
                                              "nas abas anteriores."),
                box));
        return box;
    }
    box->setMinimumWidth(640);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(1, 1, 1, 1);
    // With no spacing, neighbouring cells and bands touch, so each row's shade and rule run
    // unbroken.
    grid->setSpacing(0);
    const QStringList headers { QStringLiteral("Item"), QStringLiteral("Estoque"), QStringLiteral("Entrada"),
        QStringLiteral("Vencimento"), QStringLiteral("Lote"), QStringLiteral("Valor") };
    // One entry per header, in the same order. Zero marks a text column that stretches, aligns
    // left and shortens its text; any other number is a fixed width with text aligned right.
    const int widths[] { 0, 0, 90, 100, 100, 110 };
    // Behind each row's cells: the header's tint, every second row's shade and the rule above each row.
    const auto band = [&](int row) {
        auto* back = new QFrame(box);
        back->setObjectName(QStringLiteral("stockAiImportTableBand%1").arg(row));
        const QColor ink = appColors().ink;
        // Only the first three places are filled here. The fourth, the opacity, stays open and is
        // filled on the next line according to the row.
        const QString tint = QStringLiteral("rgba(%1,%2,%3,%4)").arg(ink.red()).arg(ink.green()).arg(ink.blue());
        // Row 0, the header, gets 0.06; rows 2, 4 and so on get 0.03; odd rows stay transparent.
        // The first item is therefore unshaded and the second shaded.
        const QString fill = row == 0 ? tint.arg(0.06) : row % 2 == 0 ? tint.arg(0.03) : QStringLiteral("transparent");
        const QString rule
            = row == 0 ? QStringLiteral("none") : QStringLiteral("1px solid %1").arg(appColors().borderSoft.name());
        back->setStyleSheet(QStringLiteral("#%1 { background: %2; border: none; border-top: %3; }")
                                .arg(back->objectName(), fill, rule));
        // Spans all columns in the same grid row as the cells, so the band takes on whatever
        // height the tallest cell needs.
        grid->addWidget(back, row, 0, 1, int(headers.size()));
    };
    const auto place = [&](QWidget* cell, int row, int column) {
        // The extra 12 makes room for the cells' margins of 6 on each side: a width of 90 gives a
        // cell of 102 with 90 left for text.
        if (widths[column] > 0)
            cell->setFixedWidth(widths[column] + 12);
        grid->addWidget(cell, row, column);
    };
    // A row's band has to be created before its cells, because sibling widgets created later are
    // drawn on top. The same holds for the item rows below.
    band(0);
    for (int column = 0; column < headers.size(); ++column) {
        auto* header = stockAiImportLabel(headers.at(column), box, QStringLiteral("caption"));
        header->setStyleSheet(QStringLiteral("font-weight: 600;"));
        header->setContentsMargins(6, 6, 6, 6);
        header->setAlignment(widths[column] > 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        place(header, 0, column);
    }
    // The width left over by the fixed columns is shared 4 to 2: of 300 spare pixels, about 200 go
    // to the item and 100 to the location.
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 2);
    int row = 1;
    for (const StockAiImportLine* line : ready) {
        // The order must match `headers` and `widths`. Each line is turned into cents on its own,
        // while the total tile converts the sum once, so parts of a cent can make the column add
        // up to a slightly different figure.
        const QStringList cells { line->shownName(), reviewLocationName(m_inputs.locations, line->locationId),
            line->stockQuantityLabel(),
            line->expiry ? line->expiry->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—"),
            line->batchText.trimmed().isEmpty() ? QStringLiteral("—") : line->batchText.trimmed(),
            reviewMoney(stockMicrosToCents(line->lineTotalMicros())) };
        band(row);
        for (int column = 0; column < cells.size(); ++column) {
            // Stretching columns hold names of unknown length, so the text is limited to two
            // lines. The holder's layout supplies the same 6 pixel padding the other cells get
            // from their margins.
            if (widths[column] == 0) {
                auto* holder = new QWidget(box);
                auto* padded = new QVBoxLayout(holder);
                padded->setContentsMargins(6, 6, 6, 6);
                auto* text = new ElidedLabel(cells.at(column), holder);
                text->setObjectName(QStringLiteral("stockAiImportTableText"));
                text->setMaxLines(2);
                padded->addWidget(text);
                place(holder, row, column);
                continue;
            }
            auto* cell = stockAiImportLabel(cells.at(column), box);
            cell->setContentsMargins(6, 6, 6, 6);
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            place(cell, row, column);
        }
        ++row;
    }
    return box;
}

// Adds a line that was not read from the invoice. An item already in stock only gets its line,
// shown on tab 0; a new one is shown on tab 1 and goes straight on to createItemFor() under the
// key of the new line.
QCoro::Task<> StockAiImportDialog::addManualLine()
{
    QPointer<StockAiImportDialog> self(this);
    // The options carry true and false as their values, which is what toBool() reads below.
    // Closing the question gives no value at all, and then no line is added.
    const QList<AppChoiceOption> options {
        { true, AppIconKind::check, QStringLiteral("Sim, já tenho"), QString() },
        { false, AppIconKind::add, QStringLiteral("Não, é novo"), QString() },
    };
    QCoro::Task<std::optional<QVariant>> asking = showAppChoiceDialog(this, options,
        QStringLiteral("Esse item já está cadastrado no seu estoque?"), QStringLiteral("Adicionar item manualmente"));
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!self || !answer)
        co_return;
    const bool known = answer->toBool();
    StockAiImportLine line;
    line.matchConfidence = QStringLiteral("manual");
    line.locationId = m_import->defaultLocationId;
    line.recognized = known;
    const int key = m_import->addLine(line);
    m_tab = known ? 0 : 1;
    // Rendered before createItemFor() is awaited, so the new line is already on the page when the
    // creation starts.
    render();
    if (!known) {
        // No `self` check is needed after this wait because nothing of the dialog is used
        // afterwards.
        QCoro::Task<> creating = createItemFor(key, true);
        co_await std::move(creating);
    }
}

// Has three outcomes: nullopt means go back, an empty string means go ahead with no reason, and
// any other text is the reason. Callers must test the optional and not whether the text is empty.
QCoro::Task<std::optional<QString>> StockAiImportDialog::askBeforeApproving(QStringList warnings, bool diverges)
{
    auto* check = new StockAiImportCheckDialog(this, warnings, diverges);
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(check, QStringLiteral("stock_ai_import_check"));
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Covers both a dialog that gave no result and one whose result is invalid. The empty string
    // of the dialog without a reason is a valid QVariant, so it passes.
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toString();
}

// Entry to the approval: with warnings it waits for the user's confirmation, without any it goes
// straight to approve().
QCoro::Task<> StockAiImportDialog::confirmAndApprove()
{
    QPointer<StockAiImportDialog> self(this);
    const QStringList warnings = m_import->divergences();
    // Cleared on every attempt, so a reason typed earlier does not stay on an invoice whose value
    // has since been corrected.
    m_import->divergenceReason.clear();
    if (!warnings.isEmpty()) {
        // Read once before the wait, so the dialog shown and the decision to store a reason rest
        // on the same answer.
        const bool diverges = m_import->valueDiverges();
        QCoro::Task<std::optional<QString>> asking = askBeforeApproving(warnings, diverges);
        const std::optional<QString> reason = co_await std::move(asking);
        if (!self || !reason)
            co_return;
        if (diverges)
            m_import->divergenceReason = *reason;
    }
    QCoro::Task<> approving = approve();
    co_await std::move(approving);
}

// Runs the approval and then either closes the dialog with the number of posted lines or returns
// to the page with what went wrong.
QCoro::Task<> StockAiImportDialog::approve()
{
    QPointer<StockAiImportDialog> self(this);
    // Stops only when nothing is owed and nothing was posted before. If an earlier run posted
    // every line but did not finish, postedCount() is above zero and the run can still be
    // completed.
    if (m_import->owedLines().empty() && m_import->postedCount() == 0)
        co_return;
    // Must come before the render, since the tabs read the flag while they are built to disable
    // their fields and buttons.
    m_approving = true;
    render();
    // Read once and handed to the run, so the whole approval gets one date even if it passes
    // midnight.
    const QDate today = readProvider(clinicClockProvider).today();
    QCoro::Task<StockAiImportApprovalOutcome> run = runStockAiImportApproval(m_import, today);
    const StockAiImportApprovalOutcome outcome = co_await std::move(run);
    if (!self)
        co_return;
    // Reset before the outcome is looked at, so a run that did not finish renders with its fields
    // editable again.
    m_approving = false;
    if (outcome.finished) {
        // The dialog closes with the count; what did not go after the lines is told on the page.
        if (!outcome.laterFailures.isEmpty() && parentWidget())
            AppNotice::warning(parentWidget(),
                u"Estoque lançado, mas não foi possível registrar " + outcome.laterFailures.join(QStringLiteral(", "))
                    + u".");
        closeWith(outcome.posted);
        co_return;
    }
    render();
    // One run can leave some lines refused and others unconfirmed, so the two are tested
    // separately and both notices can appear.
    if (!outcome.failures.isEmpty())
        AppNotice::error(this, u"Falha ao lançar: " + outcome.failures.join(QStringLiteral(", ")));
    // A line whose answer was lost may be in the stock: approving again sends it under the same key.
    if (!outcome.unconfirmed.isEmpty())
        AppNotice::warning(this,
            unconfirmedSaveText(outcome.lostAnswer) + u" Sem confirmação: "
                + outcome.unconfirmed.join(QStringLiteral(", ")) + u'.');
}

} // namespace oravela
