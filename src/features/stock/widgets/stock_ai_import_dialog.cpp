/*
 * Walks the user from a purchase document to reviewed stock entries: pick files, have them read,
 * then correct and approve the lines. readInvoice drives the first part, moving the stacked pages
 * from intro to loading to review through showStep. The import model is shared with the line cards
 * and holds what was read, while the dialog keeps just the current step, the tab and whether an
 * approval is running. In the review, render rebuilds the tab row and body from that model, and
 * renderStatus updates cards and footer in place. The coroutines guard the dialog with a QPointer,
 * because it can be closed while they wait. The model has to be loaded before the review is shown.
 */
#include "features/stock/widgets/stock_ai_import_dialog.h"

#include "core/api/request_failure.h"
#include "core/api/stock/stock_api.h"
#include "core/api/stock_assistant/stock_assistant_api.h"
#include "core/api/supplier/supplier_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/delayed_tool_tip.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/services/stock_ai_import_approval.h"
#include "features/stock/stock_barcode_prompt.h"
#include "features/stock/stock_date_field.h"
#include "features/stock/stock_item_form.h"
#include "features/stock/widgets/stock_ai_import_line_card.h"
#include "features/stock/widgets/stock_ai_import_parts.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Dot colours for the group headings in linesList: green for lines matched by identical name or
// barcode, amber for similar names that have to be confirmed one by one.
const QColor greenMark(0x5A, 0x8B, 0x6C);
const QColor amberMark(0xA0, 0x75, 0x39);

// A plain QFrame line is painted in the foreground colour, so the style sheet sets `color` and not
// a background. The theme colour is read once, when the divider is built.
QFrame* importDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().borderSoft.name()));
    return line;
}

// Turns a stored exception into the text shown to the user. The service's own message wins when
// the reply carries one; a reply without it gets the advice about a sharper image or the XML. A
// request that got no reply, or any other exception, falls through to the short text at the end.
QString importReadFailureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& request) {
        if (request.hasResponse()) {
            // A body that is not a JSON object becomes an empty one here, so the message is empty
            // and the advice text is used instead of failing again.
            const QString message = request.body().toObject().value(u"message").toString();
            return message.isEmpty()
                ? QStringLiteral("Não foi possível ler o arquivo. Tente uma imagem mais nítida ou o XML da nota.")
                : message;
        }
    } catch (...) {
    }
    return QStringLiteral("Não foi possível ler o arquivo.");
}

// One line of advice on the intro page. `emphasis` is optional and is shown in bold right after
// `text` in the same label, so a `text` that has one must end with its own space.
struct IntroBullet
{
    QString icon;
    QString title;
    QString text;
    QString emphasis;
};

const QList<IntroBullet> introBullets {
    { QStringLiteral("description"), QStringLiteral("Arquivos aceitos"),
        QStringLiteral("XML da NF-e, PDF, PNG e JPG. "),
        QStringLiteral("Sempre que possível dê preferência ao formato XML.") },
    { QStringLiteral("request_quote"), QStringLiteral("Nota sem os itens detalhados?"),
        QStringLiteral(
            "O orçamento ou o pedido de compra do fornecedor também serve: neles a lista vem completa. Antes de "
            "aprovar, confira o que chegou de fato: orçamento costuma trazer item sem disponibilidade "
            "imediata, e esse não entra no estoque."),
        QString() },
    { QStringLiteral("photo_camera"), QStringLiteral("Nota com mais de uma folha?"),
        QStringLiteral("Escolha todas as fotos de uma vez (até 5), só de UMA nota. Cada compra é uma leitura."),
        QString() },
    { QStringLiteral("visibility"), QStringLiteral("O arquivo precisa estar legível"),
        QStringLiteral(
            "Foto tremida, cortada ou com reflexo atrapalha a leitura. Enquadre a nota inteira, com boa luz."),
        QString() },
    { QStringLiteral("verified_user"), QStringLiteral("Por segurança, todo lançamento é assistido"),
        QStringLiteral("Seu Davidadudo IA cadastra todo o lançamento por você, mas por segurança, a aprovação deve ser "
                       "feita por um humano."),
        QString() },
    { QStringLiteral("inventory_2"), QStringLiteral("Insumo novo? Seu Davidadudo IA te ajuda a cadastrar"),
        QStringLiteral(
            "Caso exista algum insumo novo em sua nota, seu Davidadudo IA vai te ajudar a cadastrar o item."),
        QString() },
};

// Builds the icon, title and caption for one bullet. The text column takes all the spare width,
// and the icon stays at the top when the caption wraps over several lines.
QWidget* introBulletRow(const IntroBullet& bullet, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* icon = new QLabel(row);
    icon->setPixmap(iconPixmap(bullet.icon, appColors().gold700, 20));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = stockAiImportLabel(bullet.title, row);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    texts->addWidget(title);
    QLabel* text = stockAiImportLabel(bullet.text, row, QStringLiteral("caption"));
    if (!bullet.emphasis.isEmpty()) {
        // Both parts are escaped before they are joined, so the bold tag is the sole markup in the
        // label and a character such as & or < in the texts shows as itself.
        showOwnMarkup(text, bullet.text.toHtmlEscaped() + u"<b>" + bullet.emphasis.toHtmlEscaped() + u"</b>");
    }
    texts->addWidget(text);
    layout->addLayout(texts, 1);
    return row;
}

} // namespace

// Builds the fixed parts once: header, the three pages and the footer. The review page starts
// empty because its content depends on a document that has not been read yet.
StockAiImportDialog::StockAiImportDialog(QWidget* context, StockAiImportInputs inputs)
    : AppDialog(dialogParentFor(context))
    , m_inputs(std::move(inputs))
    , m_import(std::make_shared<StockAiImport>())
{
    setObjectName(QStringLiteral("stockAiImportDialog"));
    const QWidget* window = dialogParentFor(context);
    // Without a window to measure, the dialog is sized as if it stood in one of 1280 by 800.
    const int windowWidth = window ? window->width() : 1280;
    const int windowHeight = window ? window->height() : 800;
    setFixedWidth(int(DialogMetrics::dialogWidth(windowWidth, 1760)));
    setFixedHeight(int(DialogMetrics::dialogHeight(windowHeight, windowWidth, 0.9)));
    // Leaving is allowed only while no approval is running, so the dialog cannot go away halfway
    // through the entries being posted. The guard reads the flag each time it is asked.
    setLeaveGuard([this] { return !m_approving; }, [] {});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    column->addWidget(importDivider(this));
    // The pages must be added in the order of the Step values, because showStep casts the step
    // straight to a page index. A page inserted in between would shift the ones after it.
    m_steps = new QStackedWidget(this);
    m_steps->addWidget(buildIntro());
    m_steps->addWidget(buildLoading());
    m_review = new QWidget(m_steps);
    m_reviewLayout = new QVBoxLayout(m_review);
    m_reviewLayout->setContentsMargins(0, 0, 0, 0);
    m_reviewLayout->setSpacing(10);
    m_steps->addWidget(m_review);
    column->addWidget(m_steps, 1);
    m_footer = buildFooter();
    column->addWidget(m_footer);
    // Comes last because it selects a page and hides the footer, so both must already exist.
    showStep(Step::intro);
}

// Opens the dialog and waits for its answer. Closing without a result can arrive as no answer or
// as an invalid QVariant; both become nullopt, so a caller can tell a cancelled import from one
// that returned the number 0.
QCoro::Task<std::optional<int>> StockAiImportDialog::show(QWidget* context, StockAiImportInputs inputs)
{
    auto* dialog = new StockAiImportDialog(context, std::move(inputs));
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, QStringLiteral("stock_ai_import"));
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toInt();
}

// Finds the cards by searching the current body, at any depth. The list is empty before the first
// render and on a body without cards, so callers can loop over it without checking the tab.
QList<StockAiImportLineCard*> StockAiImportDialog::cards() const
{
    return m_body ? m_body->findChildren<StockAiImportLineCard*>() : QList<StockAiImportLineCard*>();
}

// Also sets m_subtitle and m_close, which render updates later, so the header has to be built
// before the review can be shown.
QWidget* StockAiImportDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* mark = new QLabel(header);
    mark->setPixmap(iconPixmap(u"auto_awesome", appColors().gold700, 24));
    row->addWidget(mark);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(stockAiImportLabel(QStringLiteral("Davidadudo por IA"), header, QStringLiteral("subtitle")));
    auto* info = new QLabel(header);
    info->setPixmap(iconPixmap(u"info", appColors().inkMuted, 16));
    info->setToolTip(QStringLiteral("Envie o arquivo da Nota Fiscal e o Davidadudo IA preenche a\nficha de entrada com "
                                    "o máximo de informação que conseguir.\n\nComo cada nota segue um padrão "
                                    "diferente, o resultado\npode variar.\n\nFique tranquilo: nada entra no estoque "
                                    "sem a sua aprovação."));
    info->setObjectName(QStringLiteral("stockAiImportInfo"));
    new DelayedToolTip(info, std::chrono::milliseconds(200));
    titleRow->addWidget(info);
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    // Empty until a document has been read; readInvoice and render fill it from subtitle().
    m_subtitle = stockAiImportLabel(QString(), header, QStringLiteral("caption"));
    m_subtitle->setObjectName(QStringLiteral("stockAiImportSubtitle"));
    titles->addWidget(m_subtitle);
    row->addLayout(titles, 1);
    m_close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header);
    connect(m_close, &AppIconButton::clicked, this, &QDialog::reject);
    row->addWidget(m_close);
    return header;
}

// Joins just the parts that are known. A supplier "Alfa", number " 123 " and source "xml" give
// "Alfa · NF 123 · lido do XML da nota"; with no supplier and an unknown source the same number
// gives "NF 123".
QString StockAiImportDialog::subtitle() const
{
    QStringList parts;
    if (!m_import->supplier.isEmpty())
        parts.append(m_import->supplier);
    if (!m_import->invoiceNumber.trimmed().isEmpty())
        parts.append(u"NF " + m_import->invoiceNumber.trimmed());
    if (m_import->source == u"xml")
        parts.append(QStringLiteral("lido do XML da nota"));
    else if (m_import->source == u"pdf")
        parts.append(QStringLiteral("lido do PDF"));
    else if (m_import->source == u"image")
        parts.append(QStringLiteral("lido da imagem"));
    return parts.join(QStringLiteral(" · "));
}

// The page lives as long as the dialog, so after a failed reading the same button is there for
// another try.
QWidget* StockAiImportDialog::buildIntro()
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(12);
    column->addWidget(
        stockAiImportLabel(QStringLiteral("Envie aqui a sua Nota Fiscal de compra e seu Davidadudo IA vai "
                                          "preencher a entrada de estoque por você."),
            content));
    for (const IntroBullet& bullet : introBullets)
        column->addWidget(introBulletRow(bullet, content));
    auto* attach = makeFilledButton(QStringLiteral("Anexar arquivo"), content);
    attach->setIcon(themedIcon(u"upload", Qt::white));
    attach->setObjectName(QStringLiteral("stockAiImportAttach"));
    connect(attach, &QPushButton::clicked, this, &StockAiImportDialog::pickAndRead);
    column->addWidget(attach, 0, Qt::AlignHCenter);
    // The whole width, centred in it: a wrapped label aligned in its layout gets a width that is not the one
    // its height was measured for, and its second line is cut.
    QLabel* oneAtATime = stockAiImportLabel(
        QStringLiteral("* O Davidadudo IA analisa um documento por vez."), content, QStringLiteral("caption"));
    oneAtATime->setObjectName(QStringLiteral("stockAiImportOneAtATime"));
    oneAtATime->setAlignment(Qt::AlignHCenter);
    column->addWidget(oneAtATime);
    column->addStretch(1);
    QScrollArea* scroll = stockAiImportScroll(content, this);
    // Every line here wraps: the intro only ever scrolls down.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

QWidget* StockAiImportDialog::buildLoading()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(new BusySpinner(32, appColors().gold700, page), 0, Qt::AlignHCenter);
    column->addWidget(stockAiImportLabel(QStringLiteral("Lendo a nota…"), page), 0, Qt::AlignHCenter);
    column->addWidget(
        stockAiImportLabel(QStringLiteral("Isso pode levar alguns minutos."), page, QStringLiteral("caption")), 0,
        Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

// Builds the bar that showStep displays for the review alone. The primary button has no text here:
// renderStatus sets its label, icon and enabled state according to the tab.
QWidget* StockAiImportDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(importDivider(footer));
    // Kept as a member because eventFilter turns this row into a column when the footer gets
    // narrow.
    m_footerRow = new QBoxLayout(QBoxLayout::LeftToRight);
    column->addLayout(m_footerRow);
    m_footerText = stockAiImportLabel(QString(), footer);
    m_footerText->setObjectName(QStringLiteral("stockAiImportFooterText"));
    m_footerRow->addWidget(m_footerText, 1);
    auto* buttons = new QHBoxLayout;
    m_footerRow->addLayout(buttons);
    m_cancel = makeOutlinedButton(QStringLiteral("Cancelar"), footer);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_primary = makeFilledButton(QString(), footer);
    m_primary->setObjectName(QStringLiteral("stockAiImportPrimary"));
    m_primaryBusy = new BusyButtonIcon(m_primary, currentAccent().onSecondary);
    // The same button means two things. On tabs 0 to 2 it moves on to the summary, tab 3, and only
    // there does it start the approval, so this button cannot approve before the summary has been
    // opened.
    connect(m_primary, &QPushButton::clicked, this, [this] {
        if (m_tab != 3)
            selectTab(3);
        else
            whileAlive(this, confirmAndApprove(), [] {});
    });
    buttons->addWidget(m_primary);
    footer->installEventFilter(this);
    return footer;
}

// Lays the footer out again on every resize, by its own width and not the window's. At 559 pixels
// the text sits above the buttons; at 560 they share one row. The event is still passed on to the
// base class.
bool StockAiImportDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_footer && event->type() == QEvent::Resize) {
        const bool narrow = m_footer->width() < 560;
        m_footerRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        // In a column the stretch would give the text spare height, so it is dropped there; in a
        // row it pushes the buttons to the far end.
        m_footerRow->setStretchFactor(m_footerText, narrow ? 0 : 1);
        // Equal shares under the text; side by side each keeps its own width.
        for (QPushButton* button : { m_cancel, m_primary })
            button->setSizePolicy(narrow ? QSizePolicy::Ignored : QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    return AppDialog::eventFilter(watched, event);
}

// Single place where the page changes, which keeps the page index, m_step and the footer's
// visibility in agreement. Entering the review also renders it, so m_import and m_tab must be set
// before the call.
void StockAiImportDialog::showStep(Step step)
{
    m_step = step;
    m_steps->setCurrentIndex(static_cast<int>(step));
    m_footer->setVisible(step == Step::review);
    if (step == Step::review)
        render();
}

void StockAiImportDialog::pickAndRead()
{
    whileAlive(this, readInvoice(), [] {});
}

// Runs the whole reading: pick, check, confirm, read, load, show. Each early return before the
// loading step leaves the intro page up, and a failure later brings it back. Nothing reaches
// m_import->load unless both the reading and the catalogue have succeeded.
QCoro::Task<> StockAiImportDialog::readInvoice()
{
    // Closing the dialog during a wait destroys `this` while the coroutine may still resume, so
    // `self` is tested after each wait before any member is touched.
    QPointer<StockAiImportDialog> self(this);
    const FilePickOptions options { true,
        { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
            QStringLiteral("pdf"), QStringLiteral("xml") } };
    QCoro::Task<std::optional<QList<ChosenFile>>> picking = readProvider(filePickerProvider).pickFiles(this, options);
    const std::optional<QList<ChosenFile>> chosen = co_await std::move(picking);
    if (!self || !chosen || chosen->isEmpty())
        co_return;
    QList<PickedFile> files;
    for (const ChosenFile& file : *chosen)
        files.append(PickedFile { file.bytes, file.name });
    // The check on the chosen files comes before any request, so a selection that cannot be read
    // costs the user a notice and not minutes of waiting.
    if (const std::optional<QString> problem = StockAiImport::invoicePagesProblem(files)) {
        AppNotice::error(this, *problem);
        co_return;
    }
    // Several files are sent as the sheets of a single document, so two separate purchases would
    // be merged into one entry. The question is skipped for a single file.
    if (files.size() >= 2) {
        ConfirmOptions question { QStringLiteral("Uma nota por vez"),
            QStringLiteral("Você escolheu %1 fotos. Elas precisam ser as folhas da MESMA nota (folha 1, folha 2...). "
                           "Para outra compra, faça uma nova leitura depois desta.")
                .arg(files.size()),
            QStringLiteral("São da mesma nota"), QStringLiteral("Escolher de novo") };
        question.confirmName = QStringLiteral("davidadudo-mesma-nota");
        QCoro::Task<bool> asking = confirmAction(this, question);
        const bool sameInvoice = co_await std::move(asking);
        if (!self || !sameInvoice)
            co_return;
    }
    // Stored only once the selection has been checked and confirmed, so a refused choice leaves
    // the previous files in the model as they were.
    m_import->pickedFiles = files;
    showStep(Step::loading);
    const StockApi& api = readProvider(stockApiProvider);
    const StockAssistantApi& reader = readProvider(stockAssistantApiProvider);
    // One file and several files go to different calls. With three photos all three are sent in a
    // single request, in the order the picker returned them.
    QCoro::Task<QJsonObject> reading
        = files.size() == 1 ? reader.scanStockInvoice(files.first()) : reader.scanStockInvoicePages(files);
    QCoro::Task<JsonList> catalogue = api.getAllStockItems(false);
    QJsonObject extracted;
    JsonList items;
    // Holds the first failure so that the second wait still takes place: a coroutine cannot
    // co_await inside a catch block, and returning there would skip the catalogue.
    std::exception_ptr failure;
    // Both run at once; the catalogue is awaited even when the reading failed, so neither outlives the other.
    try {
        auto awaitedExtracted = co_await std::move(reading);
        extracted = std::move(awaitedExtracted);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedItems = co_await std::move(catalogue);
        items = std::move(awaitedItems);
    } catch (...) {
        // The reading's failure has priority. If both requests fail, the user sees the reason the
        // document could not be read; a catalogue failure is reported only when the reading went
        // well.
        if (!failure)
            failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failed catalogue also stops here, even with a good reading, because the lines are matched
    // against the clinic's items.
    if (failure) {
        showStep(Step::intro);
        AppNotice::error(this, importReadFailureText(failure));
        co_return;
    }
    JsonList suppliers;
    try {
        QCoro::Task<JsonList> loading = readProvider(supplierApiProvider).getSuppliers();
        auto awaitedSuppliers = co_await std::move(loading);
        suppliers = std::move(awaitedSuppliers);
    } catch (...) {
        // Without the list the review offers only the registration.
    }
    if (!self)
        co_return;
    // The order matters: load fills the model, firstTab and subtitle read from it, and showStep
    // then renders the tab that was chosen.
    m_import->load(extracted, items, suppliers, m_inputs.locations);
    m_tab = m_import->firstTab();
    m_subtitle->setText(subtitle());
    showStep(Step::review);
}

// Changing tab rebuilds the row as well as the body, since the selected chip is decided when the
// chips are created.
void StockAiImportDialog::selectTab(int tab)
{
    m_tab = tab;
    render();
}

// Rebuilds the tab row and body from the model. Use it after a change that can add, remove or move
// a line or alter the tab counts; for a change inside a line, renderStatus is enough and keeps the
// widgets.
void StockAiImportDialog::render()
{
    m_close->setEnabled(!m_approving);
    m_subtitle->setText(subtitle());
    // A card's own button or picker may be what asked for this redraw: the old widgets go once it returned.
    for (QWidget* old : { m_tabRow, m_body }) {
        // Both pointers are null on the first render. Later the old widget is hidden and taken out
        // of the layout at once, so it does not share the page with its replacement until the
        // event loop deletes it.
        if (old) {
            old->hide();
            m_reviewLayout->removeWidget(old);
            old->deleteLater();
        }
    }
    m_tabRow = buildTabRow();
    m_reviewLayout->addWidget(m_tabRow);
    // The tab numbers follow the order of the labels in buildTabRow: 0 recognised lines, 1
    // unrecognised lines, 2 details, and anything else the summary.
    if (m_tab == 0 || m_tab == 1)
        m_body = linesList(m_tab == 0);
    else if (m_tab == 2)
        m_body = details();
    else
        m_body = summary();
    m_reviewLayout->addWidget(m_body, 1);
    // Qt leaves a widget hidden when it is created under a parent that is already visible, so both
    // are shown explicitly.
    m_tabRow->show();
    m_body->show();
    renderStatus();
}

// Updates what depends on the lines without replacing a widget, so a field being edited in a card
// survives. cards() looks in the new body, so cards waiting for deletion after a render are not
// refreshed.
void StockAiImportDialog::renderStatus()
{
    for (StockAiImportLineCard* card : cards())
        card->refresh();
    const int ready = m_import->readyCount();
    // With 1 ready line the text uses the singular, with 3 it reads "3 itens prontos para entrar
    // no estoque.", and with 0 it tells the user what is needed first.
    m_footerText->setText(ready > 0
            ? QStringLiteral("%1 %2 para entrar no estoque.")
                  .arg(ready)
                  .arg(ready == 1 ? QStringLiteral("item pronto") : QStringLiteral("itens prontos"))
            : QStringLiteral("Escolha o insumo de pelo menos um item para alimentar o estoque."));
    m_cancel->setEnabled(!m_approving);
    const bool onSummary = m_tab == 3;
    // The busy mark is lifted before the label and icon change and set again at the end. Set in
    // between, the normal icon would land on top of the busy one during an approval.
    m_primaryBusy->setBusy(false);
    m_primary->setText(onSummary ? QStringLiteral("Aprovado") : QStringLiteral("Avançar"));
    m_primary->setIcon(themedIcon(onSummary ? u"check" : u"arrow_forward", currentAccent().onSecondary));
    // With no ready line the button still works on tabs 0 to 2, where it just moves on, but is
    // disabled on the summary. A running approval disables it on every tab.
    m_primary->setEnabled(!m_approving && (!onSummary || ready > 0));
    m_primaryBusy->setBusy(m_approving);
}

// Counts the recognised lines and takes the rest by subtraction, so the two numbers add up to the
// whole document: 5 lines with 3 recognised give (3) and (2).
QWidget* StockAiImportDialog::buildTabRow()
{
    auto* row = new QWidget(m_review);
    auto* flow = new FlowLayout(row, 8, 8);
    int recognized = 0;
    for (const StockAiImportLine& line : m_import->lines())
        recognized += line.recognized ? 1 : 0;
    const int unrecognized = static_cast<int>(m_import->lines().size()) - recognized;
    const QStringList labels { QStringLiteral("Reconhecidos (%1)").arg(recognized),
        QStringLiteral("Não reconhecidos (%1)").arg(unrecognized), QStringLiteral("Detalhes"),
        QStringLiteral("Resumo") };
    for (int index = 0; index < labels.size(); ++index) {
        auto* chip = new AppTabChip(labels.at(index), m_tab == index, std::nullopt, row);
        chip->setObjectName(QStringLiteral("stockAiImportTab%1").arg(index));
        // The index is captured by value because the loop variable is gone when the click comes.
        // The click replaces this very row, which works because render defers the deletion.
        connect(chip, &AppTabChip::clicked, this, [this, index] { selectTab(index); });
        flow->addWidget(chip);
    }
    return row;
}

// Builds the body of tab 0 or 1. Lines of the requested kind are split into similar-name matches
// and the others, and the similar ones come first because they need a decision from the user.
QWidget* StockAiImportDialog::linesList(bool recognized)
{
    // Line keys are kept and not pointers: each card receives the shared model with its key, and a
    // key can still be looked up after other lines were added or removed.
    std::vector<int> similar;
    std::vector<int> others;
    for (const StockAiImportLine& line : m_import->lines()) {
        if (line.recognized == recognized)
            (line.similarMatch ? similar : others).push_back(line.key);
    }
    auto* content = new QWidget(m_review);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);
    if (similar.empty() && others.empty()) {
        // A document without any lines is tested first, so both tabs explain that instead of
        // claiming that nothing, or everything, matched.
        const QString empty = m_import->lines().empty()
            ? QStringLiteral("Esse arquivo não traz a lista de itens, então não há o que lançar. Acontece com nota de "
                             "distribuidora que não detalha os produtos: nesse caso mande o orçamento ou o pedido de "
                             "compra do mesmo fornecedor, que vêm detalhados. Se preferir, use \"Adicionar item "
                             "manualmente\" na aba Resumo.")
            : recognized ? QStringLiteral("Nenhum item da nota casou com um insumo do seu estoque.")
                         : QStringLiteral("Tudo que o Davidadudo IA leu casou com um insumo cadastrado.");
        auto* label = stockAiImportLabel(empty, content);
        label->setObjectName(QStringLiteral("stockAiImportEmpty"));
        label->setAlignment(Qt::AlignCenter);
        column->addStretch(1);
        column->addWidget(label);
        column->addStretch(1);
        return content;
    }
    column->addWidget(stockAiImportLabel(recognized
            ? QStringLiteral("O Davidadudo IA leu o documento anexo e preencheu a ficha de lançamento com os itens já "
                             "cadastrados em seu estoque. Por gentileza, para sua segurança, se faz necessária a "
                             "conferência e a aprovação de um humano.")
            : QStringLiteral(
                "O Davidadudo IA leu o documento anexo e não reconheceu os itens abaixo como cadastrados "
                "em seu estoque. Por gentileza, para sua segurança, apenas um humano pode cadastrar novos "
                "itens ou vincular itens não compreendidos. Mas fique tranquilo, o Davidadudo IA preencheu "
                "o máximo de campos que pôde para te ajudar."),
        content, QStringLiteral("caption")));
    // In order: refresh in place, full rebuild, register a new item for the line, and scan a
    // barcode into it. The `false` keeps the line when the registration form is cancelled, since
    // it came from the document.
    const StockAiImportLineCard::Hooks hooks { [this] { renderStatus(); }, [this] { render(); },
        [this](int key) { whileAlive(this, createItemFor(key, false), [] {}); },
        [this](int key) { whileAlive(this, scanIntoLine(key), [] {}); } };
    // Captures the local layout by reference, so it may be called only while this method is
    // running. It adds a coloured dot, a title and a caption above the cards that follow.
    const auto group = [&](const QString& title, const QString& description, const QColor& colour) {
        auto* header = new QWidget(content);
        header->setObjectName(QStringLiteral("stockAiImportGroup"));
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* dot = new QWidget(header);
        dot->setObjectName(QStringLiteral("stockAiImportGroupDot"));
        dot->setFixedSize(8, 8);
        // Makes Qt draw this bare widget's background from the style sheet. The 4-pixel radius is
        // half of the 8-pixel side, which makes the square a round dot.
        dot->setAttribute(Qt::WA_StyledBackground);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(colour.name()));
        row->addWidget(dot, 0, Qt::AlignVCenter);
        auto* heading = stockAiImportLabel(title, header);
        heading->setWordWrap(false);
        heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
        row->addWidget(heading);
        row->addWidget(stockAiImportLabel(description, header, QStringLiteral("caption")), 1);
        column->addWidget(header);
    };
    if (!similar.empty())
        group(QStringLiteral("Nomes parecidos (%1)").arg(similar.size()),
            QStringLiteral("O nome na nota é próximo, mas não idêntico. Confira e confirme item por item."), amberMark);
    for (const int key : similar)
        column->addWidget(new StockAiImportLineCard(m_import, key, m_inputs.locations, m_approving, hooks, content));
    // The second heading is needed only to separate two groups. With 2 similar and 3 other lines
    // both headings appear; with 3 others alone the cards follow the introduction directly.
    if (!similar.empty() && !others.empty())
        group(QStringLiteral("Encontrados no estoque (%1)").arg(others.size()),
            QStringLiteral("Nome idêntico ou código de barras: é só conferir os números."), greenMark);
    for (const int key : others)
        column->addWidget(new StockAiImportLineCard(m_import, key, m_inputs.locations, m_approving, hooks, content));
    column->addStretch(1);
    // The cards need this much room for their fields, so in a narrower dialog the list scrolls
    // sideways instead of squeezing them.
    content->setMinimumWidth(1700);
    auto* scroll = stockAiImportScroll(content, m_review);
    scroll->setObjectName(QStringLiteral("stockAiImportLines"));
    return scroll;
}

// Registers a new stock item from what was read on the line and links it to that line. With
// `dropWhenCancelled` the line is removed if the form is cancelled. An unknown key does nothing.
QCoro::Task<> StockAiImportDialog::createItemFor(int key, bool dropWhenCancelled)
{
    QPointer<StockAiImportDialog> self(this);
    const StockAiImportLine* line = m_import->line(key);
    if (!line)
        co_return;
    // The prefill is taken before the form opens. The line pointer is not used after the wait,
    // because the lines can change meanwhile; the model is addressed by key from then on.
    const QJsonObject prefill = m_import->itemPrefill(*line);
    QCoro::Task<std::optional<QJsonObject>> form = showPrefilledStockItemForm(
        this, m_inputs.categories, m_inputs.locations, m_inputs.places, prefill, m_inputs.units);
    const std::optional<QJsonObject> created = co_await std::move(form);
    if (!self)
        co_return;
    if (!created) {
        if (dropWhenCancelled)
            m_import->removeLine(key);
        render();
        co_return;
    }
    m_import->applyCreatedItem(key, *created);
    render();
    AppNotice::success(this,
        created->value(u"name").toString() + QStringLiteral(" cadastrado. Confira a quantidade e aprove para lançar."));
}

// Puts a scanned barcode on a line. An item that already has the code is linked to the line,
// looked up first among the loaded items and then through the service. If none has it, the code is
// saved on the item already chosen for the line, provided that item has no different code.
QCoro::Task<> StockAiImportDialog::scanIntoLine(int key)
{
    QPointer<StockAiImportDialog> self(this);
    QCoro::Task<std::optional<QString>> prompt = promptStockBarcode(this);
    const std::optional<QString> code = co_await std::move(prompt);
    if (!self || !code || code->trimmed().isEmpty())
        co_return;
    const QString wanted = code->trimmed();
    std::optional<QJsonObject> found;
    for (const QJsonObject& item : m_import->items()) {
        if (item.value(u"barcode").toString().trimmed() == wanted) {
            found = item;
            break;
        }
    }
    // Covers both the search and the save, so one handler tells a save with an unknown outcome
    // from a plain failure.
    try {
        if (!found) {
            StockListFilter filter;
            filter.q = wanted;
            QCoro::Task<QJsonObject> search = readProvider(stockApiProvider).getStockItems(filter);
            const QJsonObject page = co_await std::move(search);
            if (!self)
                co_return;
            for (const QJsonValue& item : page.value(u"items").toArray()) {
                // The service is asked with a free-text query, so each result is compared again in
                // full: for "789" an item with the code "7890" is passed over.
                if (item.toObject().value(u"barcode").toString().trimmed() == wanted) {
                    found = item.toObject();
                    break;
                }
            }
        }
        // The answer goes to the line it was asked for; a line deleted meanwhile drops it.
        StockAiImportLine* line = m_import->line(key);
        // A line that has already been posted is left alone as well: its entry is made, and
        // changing its item now would no longer match it.
        if (!line || line->posted)
            co_return;
        if (found) {
            m_import->takeItemByCode(key, *found, wanted);
            render();
            co_return;
        }
        // No item has the code, so it can only be stored on the item chosen for the line. Without
        // a choice there is nowhere to store it, and the user is asked to choose and scan again.
        const std::optional<QJsonObject> own = m_import->item(line->itemId);
        if (!own) {
            AppNotice::info(this,
                QStringLiteral("Nenhum insumo cadastrado com o código %1. Escolha o insumo do item e bipe de novo para "
                               "gravar o código nele.")
                    .arg(wanted));
            co_return;
        }
        const QString existing = own->value(u"barcode").toString().trimmed();
        // A different code on the item is not overwritten, because the change would reach beyond
        // this import. An empty code, or the same one, goes on to the save.
        if (!existing.isEmpty() && existing != wanted) {
            AppNotice::info(this,
                own->value(u"name").toString()
                    + QStringLiteral(" já tem outro código de barras cadastrado. Ajuste no cadastro do insumo se "
                                     "precisar trocar."));
            co_return;
        }
        // Copied because the line may be removed during the save, which would leave the pointer
        // dangling. For the same reason the line is looked up again by key afterwards.
        const QString itemId = line->itemId;
        const QJsonObject body { { "barcode", wanted } };
        QCoro::Task<QJsonObject> save = readProvider(stockApiProvider).updateStockItem(itemId, body);
        co_await std::move(save);
        // If the line is gone the code has still been saved on the item; only the update of the
        // model and the notice are skipped.
        if (!self || !m_import->line(key))
            co_return;
        // The model is told only after the service accepted the code, so a failed save leaves the
        // line as it was.
        m_import->recordCode(key, wanted);
        render();
        AppNotice::success(this,
            QStringLiteral("Código %1 gravado em %2 e aplicado a todo o lote deste item.")
                .arg(wanted, own->value(u"name").toString()));
    } catch (...) {
        // A save of the code whose answer was lost may have gone: said as unsure, not as a failed search.
        if (self && isOutcomeUnknown(std::current_exception()))
            AppNotice::warning(this, unconfirmedSaveText(std::current_exception()));
        else if (self)
            AppNotice::error(this, QStringLiteral("Erro ao buscar o código %1.").arg(wanted));
    }
}

} // namespace oravela

#include "moc_stock_ai_import_dialog.cpp"
