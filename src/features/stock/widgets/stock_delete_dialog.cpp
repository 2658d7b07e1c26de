/*
 * Asks the user what to delete from stock and why, then sends that as a deletion request.
 * requestStockDeletion loads the lots and, for an assembled kit, its components, and only then
 * builds the dialog and waits for its answer. Inside the dialog the whole-item box rules the rest:
 * refresh derives the lot boxes and the kit question from it and from the selected ids, and
 * confirm reads the same state to build the request. A flag shared between the dialog and the
 * waiting coroutine tells a plain cancel from one that follows a lost answer.
 */
#include "features/stock/widgets/stock_delete_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/stock/stock_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/models/stock_deletion.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_numbers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The text is shown as plain text because names and units come from data: a "<b>" in them appears
// as typed instead of being read as markup.
QLabel* stockDeleteText(const QString& text, const QString& role = {})
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

// A unit that is missing, not a string or only blanks becomes "un", so a quantity is not left
// without one.
QString stockDeleteUnit(const QJsonObject& item)
{
    const QString unit = item.value(u"unit").toString().trimmed();
    return unit.isEmpty() ? QStringLiteral("un") : unit;
}

// Everything is taken by value: the coroutine outlives the call that starts it, and references
// could dangle once it is suspended in co_await.
QCoro::Task<> sendStockDeletionRequest(
    QString id, QStringList lotIds, std::optional<QJsonValue> kitContent, QString reason, QPointer<QWidget> page)
{
    const QJsonObject created
        = co_await readProvider(stockApiProvider).createStockDeletionRequest(id, lotIds, kitContent, reason);
    // The page may have been destroyed while the request was under way; the QPointer is then null
    // and the notice is skipped, though the request itself went through.
    if (page)
        AppNotice::success(page, stockDeletionResultMessage(created));
}

} // namespace

// The title reads inputs.item before m_inputs takes the inputs by move, because the base is
// initialised first. The body must therefore read m_inputs, not inputs.
StockDeleteDialog::StockDeleteDialog(QWidget* context, StockDeleteInputs inputs)
    : AppFormDialog(context, QStringLiteral("Excluir — ") + inputs.item.value(u"name").toString(),
        FormDialogSizing { .requestedWidth = 640 })
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("stockDeleteDialog"));
    fields()->addFullWidthField(stockDeleteText(m_inputs.canDelete
            ? QStringLiteral(
                "Você tem permissão para excluir: a exclusão é feita na hora e fica registrada na auditoria "
                "com o motivo.")
            : QStringLiteral("Descreva o motivo e envie a solicitação. Quem tem permissão para excluir recebe o pedido "
                             "no sininho e decide. Até lá, o que você marcar fica congelado."),
        QStringLiteral("caption")));
    QLabel* total = stockDeleteText(QStringLiteral("Total em estoque: ")
        + formatStockThousandths(stockThousandths(m_inputs.item.value(u"current_quantity")).value_or(0)) + u' '
        + stockDeleteUnit(m_inputs.item));
    total->setObjectName(QStringLiteral("stockDeleteTotal"));
    QFont semiBold = total->font();
    semiBold.setWeight(QFont::DemiBold);
    total->setFont(semiBold);
    fields()->addFullWidthField(total);
    m_whole = new QCheckBox(QStringLiteral("Excluir o item inteiro do estoque"));
    // Set before toggled is connected: with no lots this ticks the box, and the handler would run
    // refresh while m_kitQuestion is still null.
    m_whole->setChecked(m_inputs.lots.isEmpty());
    // Ticking the whole item forgets the lots picked so far, so unticking it again starts with no
    // lot marked.
    connect(m_whole, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_selected.clear();
        refresh();
    });
    fields()->addFullWidthField(m_whole);
    buildKitQuestion();
    buildLots();
    m_reason = new QPlainTextEdit;
    m_reason->setObjectName(QStringLiteral("stockDeleteReason"));
    m_reason->setTabChangesFocus(true);
    keepTextAreaLines(m_reason, 2, 4);
    m_reasonFrame = new AppFieldFrame(QStringLiteral("Motivo da exclusão *"), m_reason);
    fields()->addFullWidthField(m_reasonFrame);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm
        = makeFilledButton(m_inputs.canDelete ? QStringLiteral("Excluir") : QStringLiteral("Solicitar exclusão"));
    confirm->setProperty("variant", QStringLiteral("danger"));
    // In a dialog a push button is an auto default by default, and Enter could press it; neither
    // leaving nor deleting should follow from a stray Enter.
    cancel->setAutoDefault(false);
    confirm->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &StockDeleteDialog::confirm);
    setActions({ cancel, confirm });
    m_save = new SaveAction(this, confirm, QStringLiteral("Erro ao solicitar exclusão"));
    m_save->lockWhileSaving({ cancel, fields() });
    // Runs last, as it needs the lot boxes and the kit question to exist; it also gives the kit
    // question its first visibility.
    refresh();
}

// Built even for an item without kit components, so refresh and confirm can use m_kitQuestion and
// m_kitChoice without null checks; refresh hides it when it does not apply.
void StockDeleteDialog::buildKitQuestion()
{
    m_kitQuestion = new QWidget;
    auto* column = new QVBoxLayout(m_kitQuestion);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new DividerLine(m_kitQuestion));
    QLabel* heading
        = stockDeleteText(QStringLiteral("Este kit tem insumos montados dentro dele. O que fazer com eles?"));
    heading->setObjectName(QStringLiteral("stockDeleteKitHeading"));
    QFont semiBold = heading->font();
    semiBold.setWeight(QFont::DemiBold);
    heading->setFont(semiBold);
    column->addWidget(heading);
    m_kitChoice = new QButtonGroup(m_kitQuestion);
    const QList<QPair<QString, QString>> options {
        { QStringLiteral("Devolver os insumos ao estoque"),
            stockKitContentSummary(m_inputs.kitComponents, m_inputs.item.value(u"current_quantity")) },
        { QStringLiteral("Excluir os insumos junto com o kit"),
            QStringLiteral("O que está montado não volta para o estoque.") },
    };
    for (int i = 0; i < options.size(); ++i) {
        auto* option = new QRadioButton(options.at(i).first, m_kitQuestion);
        option->setChecked(i == 0);
        // The button's id is its place in the list, and confirm relies on it: 0 sends "return", 1
        // sends "discard". Reordering the options means changing confirm too.
        m_kitChoice->addButton(option, i);
        column->addWidget(option);
        column->addWidget(stockDeleteText(options.at(i).second, QStringLiteral("caption")));
    }
    fields()->addFullWidthField(m_kitQuestion);
}

void StockDeleteDialog::buildLots()
{
    if (m_inputs.lots.isEmpty())
        return;
    fields()->addFullWidthField(new DividerLine);
    fields()->addFullWidthField(stockDeleteText(QStringLiteral("Ou marque só os lotes que devem sair:")));
    const QString unit = stockDeleteUnit(m_inputs.item);
    for (const QJsonObject& lot : m_inputs.lots) {
        const QString id = stockItemId(lot);
        auto* box = new QCheckBox(stockLotLine(lot, unit));
        // The id is captured by value, since the loop's own variable is gone by the time the box
        // is toggled.
        connect(box, &QCheckBox::toggled, this, [this, id](bool ticked) { toggleLot(id, ticked); });
        m_lotBoxes.append({ id, box });
        fields()->addFullWidthField(box);
    }
}

// Returns null when no box was built for the id.
QCheckBox* StockDeleteDialog::lotBox(const QString& lotId) const
{
    for (const auto& [id, box] : m_lotBoxes) {
        if (id == lotId)
            return box;
    }
    return nullptr;
}

// Keeps each id at most once, in the order of the last tick: ticking A, then B, then unticking and
// ticking A again leaves B, A. While the whole item is chosen the selection stays as it is.
void StockDeleteDialog::toggleLot(const QString& id, bool ticked)
{
    if (m_whole->isChecked())
        return;
    m_selected.removeAll(id);
    if (ticked)
        m_selected.append(id);
}

// Brings the widgets in line with the choice. With the whole item ticked the lot boxes are cleared
// and disabled; otherwise each shows whether its id is in m_selected.
void StockDeleteDialog::refresh()
{
    const bool whole = m_whole->isChecked();
    for (const auto& [id, box] : m_lotBoxes) {
        // Blocks toggled, so that setting the box here does not come back through toggleLot and
        // alter the selection being shown.
        const QSignalBlocker quiet(box);
        box->setChecked(!whole && m_selected.contains(id));
        box->setEnabled(!whole);
    }
    m_kitQuestion->setVisible(asksAboutKitContent());
}

bool StockDeleteDialog::asksAboutKitContent() const
{
    return !m_inputs.kitComponents.isEmpty() && m_whole->isChecked();
}

// Checks the choice first and the reason second, and sends nothing until both are there. A reason
// of blanks alone counts as empty.
void StockDeleteDialog::confirm()
{
    if (m_save->isSaving())
        return;
    const bool whole = m_whole->isChecked();
    if (!whole && m_selected.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Marque os lotes que quer excluir ou o item inteiro."));
        return;
    }
    const QString reason = m_reason->toPlainText().trimmed();
    if (reason.isEmpty()) {
        m_reasonFrame->setErrorText(QStringLiteral("Informe o motivo da exclusão."));
        m_reason->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_reasonFrame->setErrorText({});
    const QStringList lotIds = whole ? QStringList() : m_selected;
    // Stays without a value unless the question is on screen, so a hidden radio button's default
    // is not sent as an answer.
    std::optional<QJsonValue> kitContent;
    if (asksAboutKitContent())
        kitContent = m_kitChoice->checkedId() == 1 ? QStringLiteral("discard") : QStringLiteral("return");
    const QString id = stockItemId(m_inputs.item);
    QPointer<QWidget> page = parentWidget();
    // The lambda holds copies and no pointer to the dialog; m_lost is shared, so the flag can
    // still be set and read whatever becomes of the dialog.
    m_save->run([id, lotIds, kitContent, reason, page, lost = m_lost] {
        return notingLostAnswer(sendStockDeletionRequest(id, lotIds, kitContent, reason, page), lost);
    });
}

// Either load failing gives notLoaded, and no dialog is built. `fetched`, when given, is called
// once on the failing path or once on the other.
QCoro::Task<StockDeletionOutcome> requestStockDeletion(
    QWidget* context, bool canDelete, QJsonObject item, std::function<void()> fetched)
{
    QPointer<QWidget> page(context);
    const QString id = stockItemId(item);
    StockDeleteInputs inputs { item, {}, {}, canDelete };
    try {
        inputs.lots = stockLotsWithBalance(co_await readProvider(stockApiProvider).getStockLots(id, true));
        // The one kit test: a kit counted in another unit still holds its content.
        const bool assembled = isStockKit(item) && stockThousandths(item.value(u"current_quantity")).value_or(0) > 0;
        if (assembled) {
            auto awaitedKitComponents = co_await readProvider(stockApiProvider).getStockKitComponents(id);
            inputs.kitComponents = std::move(awaitedKitComponents);
        }
    } catch (...) {
        if (fetched)
            fetched();
        co_return StockDeletionOutcome::notLoaded;
    }
    if (fetched)
        fetched();
    // The page may have gone during the loading; there is then nothing to open the dialog over.
    if (!page)
        co_return StockDeletionOutcome::cancelled;
    auto* dialog = new StockDeleteDialog(page, std::move(inputs));
    // Taken before the wait, because the dialog may no longer exist when runAppDialog returns.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    const QString key = QStringLiteral("stock_delete");
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, key);
    if (answer)
        co_return StockDeletionOutcome::requested;
    // No answer means the dialog was left; the flag decides whether an earlier attempt may still
    // have taken effect.
    co_return *lost ? StockDeletionOutcome::unconfirmed : StockDeletionOutcome::cancelled;
}

} // namespace oravela

#include "moc_stock_delete_dialog.cpp"
