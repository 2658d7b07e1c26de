/*
 * Turns PDFs chosen by the user into document templates in three steps: an introduction, a reading
 * page and a review list. Reading appends the blocks found to m_blocks; the review edits their
 * names and ticks in place, and the footer and the creation both derive their templates from that
 * same list. While m_saving is set, editing, choosing files and leaving are all refused, so the
 * list cannot change under the requests being sent. finish() is the common way out and decides
 * what answer show() gives the caller.
 */
#include "features/documents/document_template_import_dialog.h"

#include "core/api/document/document_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* importText(const QString& text, const char* role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // File names and text read from PDFs pass through here; as plain text, markup characters in
    // them are shown as they are.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (role)
        label->setProperty("textRole", QString::fromLatin1(role));
    return label;
}

// The block's text in small type, at most four lines (wrapped ones included), the last cut with "…".
ElidedLabel* importBodyPreview(const QString& body, QWidget* parent)
{
    auto* preview = new ElidedLabel(body, parent);
    preview->setObjectName(QStringLiteral("importBlockBody"));
    preview->setMaxLines(4);
    preview->setHeightFollowsText(true);
    preview->setColor(appColors().inkMuted);
    QFont small = preview->font();
    small.setPixelSize(12);
    preview->setFont(small);
    return preview;
}

AppBadge* iconBadge(const QString& label, BadgeTone tone, QStringView icon, QWidget* parent)
{
    // The icon is drawn in the tone's text colour, so it matches the label beside it.
    return new AppBadge(label, tone, themedIcon(icon, badgeColors(tone).text), parent);
}

} // namespace

DocumentTemplateImportDialog::DocumentTemplateImportDialog(QWidget* context, JsonList folders, JsonList documentTypes)
    : AppDialog(dialogParentFor(context))
    , m_folders(std::move(folders))
    , m_types(std::move(documentTypes))
{
    setObjectName(QStringLiteral("documentTemplateImportDialog"));
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    const int windowWidth = host ? host->width() : 1280;
    const int windowHeight = host ? host->height() : 800;
    setFixedWidth(int(DialogMetrics::dialogWidth(windowWidth, 860)));
    resize(width(), int(DialogMetrics::dialogHeight(windowHeight, windowWidth, 0.9)));
    // Leaving through Escape or the window closes with what was created, never in the middle of creating.
    setLeaveGuard([this] { return !m_saving; }, [] {});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(QStringLiteral("description"), currentAccent().primary, 22));
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Importar de PDF"), this);
    title->setProperty("textRole", QStringLiteral("title"));
    titles->addWidget(title);
    m_subtitle = importText(QString(), "caption", this);
    m_subtitle->hide();
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    m_close = new QToolButton(this);
    m_close->setIcon(themedIcon(QStringLiteral("close"), appColors().ink));
    m_close->setToolTip(QStringLiteral("Fechar"));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, &DocumentTemplateImportDialog::finish);
    header->addWidget(m_close, 0, Qt::AlignTop);
    layout->addLayout(header);

    m_steps = new QStackedWidget(this);
    // showStep() uses the Step value as the page index, so the pages have to be added in the order
    // of that enum.
    m_steps->addWidget(buildIntro());
    m_steps->addWidget(buildReading());
    m_steps->addWidget(buildReview());
    layout->addWidget(m_steps, 1);
}

QWidget* DocumentTemplateImportDialog::buildIntro()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(importText(
        QStringLiteral("Envie o PDF das receitas e dos pedidos de exame que você já usa — do sistema antigo, do papel "
                       "timbrado, de onde vier. Eu leio o arquivo inteiro, separo cada receita e cada pedido e devolvo "
                       "só o conteúdo: sem paciente, sem CRM, sem carimbo e sem cabeçalho."),
        nullptr, page));
    layout->addWidget(
        importText(QStringLiteral("Pode mandar vários arquivos de uma vez. Nada vira modelo antes de você "
                                  "conferir a lista e clicar em criar."),
            "caption", page));
    QPushButton* choose = makeFilledButton(QStringLiteral("Escolher PDF"), page);
    choose->setIcon(themedIcon(QStringLiteral("upload"), Qt::white));
    connect(choose, &QPushButton::clicked, this, &DocumentTemplateImportDialog::chooseFiles);
    layout->addSpacing(12);
    layout->addWidget(choose, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

QWidget* DocumentTemplateImportDialog::buildReading()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(new BusySpinner(32, currentAccent().primary, page), 0, Qt::AlignHCenter);
    m_readingLabel = importText(QString(), nullptr, page);
    m_readingLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_readingLabel);
    auto* hint = importText(QStringLiteral("PDF com muitas receitas leva alguns minutos."), "caption", page);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    layout->addStretch();
    return page;
}

QWidget* DocumentTemplateImportDialog::buildReview()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rowsHost = new QWidget;
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 0, 8, 0);
    scroll->setWidget(m_rowsHost);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches this widget's background fill on.
    m_rowsHost->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    auto* switchRow = new QHBoxLayout;
    auto* switchTexts = new QVBoxLayout;
    switchTexts->addWidget(new QLabel(QStringLiteral("Criar um modelo para cada item"), page));
    m_switchHint = importText(QString(), "caption", page);
    switchTexts->addWidget(m_switchHint);
    switchRow->addLayout(switchTexts, 1);
    m_switch = new AppSwitch(page);
    // Set before the signal is connected. Otherwise the change would run setOneTemplatePerItem()
    // and then refreshFooter(), which uses footer widgets that are only made further down.
    m_switch->setChecked(true);
    connect(m_switch, &AppSwitch::toggled, this, &DocumentTemplateImportDialog::setOneTemplatePerItem);
    switchRow->addWidget(m_switch);
    layout->addLayout(switchRow);

    auto* footer = new QHBoxLayout;
    m_count = importText(QString(), "caption", page);
    footer->addWidget(m_count, 1);
    m_more = makeTextButton(QStringLiteral("Outro PDF"), page);
    m_more->setIcon(themedIcon(QStringLiteral("add"), appColors().ink));
    connect(m_more, &QPushButton::clicked, this, &DocumentTemplateImportDialog::chooseFiles);
    footer->addWidget(m_more);
    m_create = makeFilledButton(QString(), page);
    m_create->setObjectName(QStringLiteral("importCreate"));
    m_create->setIcon(themedIcon(QStringLiteral("check"), Qt::white));
    m_createRing = new BusyButtonIcon(m_create, Qt::white);
    connect(m_create, &QPushButton::clicked, this, &DocumentTemplateImportDialog::create);
    footer->addWidget(m_create);
    layout->addLayout(footer);
    return page;
}

void DocumentTemplateImportDialog::showStep(Step step)
{
    m_step = step;
    m_steps->setCurrentIndex(int(step));
    // The subtitle lists the files read so far and the total of blocks from all of them, such as
    // "a.pdf · b.pdf · 5 encontrados". Until a file has been read it stays hidden.
    if (!m_filesRead.isEmpty()) {
        m_subtitle->setText(m_filesRead.join(QStringLiteral(" · ")) + QStringLiteral(" · ")
            + QString::number(m_blocks.size()) + QStringLiteral(" encontrados"));
        m_subtitle->show();
    }
    // The rows are rebuilt on entering the review, because reading may have added blocks since
    // they were last drawn.
    if (step == Step::review)
        redrawReview();
}

void DocumentTemplateImportDialog::chooseFiles()
{
    // Both the introduction and the review can start a pick; during reading or saving the request
    // is dropped, so two runs never append to the list at once.
    if (m_saving || m_step == Step::reading)
        return;
    whileAlive(this, readFiles(), [] {});
}

QCoro::Task<> DocumentTemplateImportDialog::readFiles()
{
    QPointer<DocumentTemplateImportDialog> self(this);
    auto pick = readProvider(filePickerProvider).pickFiles(this, FilePickOptions { true, { QStringLiteral("pdf") } });
    const std::optional<QList<ChosenFile>> files = co_await std::move(pick);
    // A cancelled or empty choice leaves the current step as it is, so a list already under review
    // stays on screen.
    if (!self || !files || files->isEmpty())
        co_return;
    showStep(Step::reading);
    int failures = 0;
    // The files are read one after another and their blocks added to what is there. A further pick
    // from the review therefore extends the list and keeps earlier names and ticks.
    for (const ChosenFile& file : *files) {
        m_readingLabel->setText(QStringLiteral("Lendo ") + file.name + QStringLiteral("..."));
        try {
            auto read = readProvider(documentApiProvider).extractDocumentTemplates(file.bytes, file.name);
            const JsonList blocks = co_await std::move(read);
            if (!self)
                co_return;
            m_filesRead.append(file.name);
            m_blocks += template_import::parseBlocks(blocks, m_hashes, file.name);
        } catch (...) {
            // The dialog may have been closed during the wait, so this comes before the counter
            // and the notice that needs the dialog as its parent.
            if (!self)
                co_return;
            // One unreadable file does not stop the others: it is reported by name and the loop
            // goes on.
            ++failures;
            AppNotice::error(this, template_import::readErrorMessage(std::current_exception(), file.name));
        }
    }
    // Said only when nothing else explains the empty list. With one failed file and one without
    // blocks, the failure notice has already appeared and this one is left out.
    if (m_blocks.isEmpty() && failures == 0)
        AppNotice::error(this, QStringLiteral("Nenhuma receita ou pedido de exame foi encontrado no arquivo."));
    // Decided by all blocks gathered so far, not just the latest pick: if a second pick fails, the
    // user returns to the earlier list and not to the introduction.
    showStep(m_blocks.isEmpty() ? Step::intro : Step::review);
}

void DocumentTemplateImportDialog::redrawReview()
{
    // Taking an item out of a layout deletes neither the item nor its widget, so both are handled
    // here. The closing stretch is an item without a widget.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    for (int index = 0; index < m_blocks.size(); ++index) {
        const ImportedTemplateBlock& block = m_blocks.at(index);
        // The blocks follow one another with a line between them.
        if (index > 0)
            m_rows->addWidget(new DividerLine(m_rowsHost));
        auto* row = new QWidget(m_rowsHost);
        row->setObjectName(QStringLiteral("importBlockRow"));
        auto* layout = new QVBoxLayout(row);
        layout->setContentsMargins(4, 10, 4, 10);
        auto* top = new QHBoxLayout;
        auto* check = new QCheckBox(row);
        check->setChecked(block.selected);
        // The enabled state is fixed when the row is built, so runCreate() redraws the list when
        // saving begins and again when the review stays open afterwards.
        check->setEnabled(!m_saving);
        // The handler keeps the row's index instead of a reference to the block, since appending
        // to m_blocks may move its elements. Indexes stay right because blocks are only added at
        // the end.
        connect(check, &QCheckBox::toggled, this, [this, index](bool on) { setSelected(index, on); });
        top->addWidget(check);
        top->addWidget(new AppBadge(template_import::kindLabel(block.kind),
            block.kind == u"exames" ? BadgeTone::info : BadgeTone::sage, {}, row));
        if (block.isDuplicate())
            top->addWidget(iconBadge(block.duplicateLabel(), BadgeTone::gold, u"content_copy", row));
        // The source file is shown only once more than one has been read; with a single file the
        // subtitle already names it.
        if (m_filesRead.size() > 1)
            top->addWidget(iconBadge(block.fileName, BadgeTone::neutral, u"description", row));
        top->addStretch();
        layout->addLayout(top);
        auto* name = new QLineEdit(block.name, row);
        name->setObjectName(QStringLiteral("importBlockName"));
        name->setEnabled(!m_saving);
        // textEdited reports typing by the user, not text set by the program.
        connect(name, &QLineEdit::textEdited, this, [this, index](const QString& text) { setName(index, text); });
        layout->addWidget(new AppFieldFrame(QStringLiteral("Nome do modelo"), name, row));
        layout->addWidget(importBodyPreview(block.body, row));
        m_rows->addWidget(row);
    }
    m_rows->addStretch();
    refreshFooter();
}

// Changes the block in place and refreshes just the footer. Rebuilding the rows here would destroy
// the checkbox that is sending the signal.
void DocumentTemplateImportDialog::setSelected(int index, bool selected)
{
    if (index < 0 || index >= m_blocks.size() || m_saving)
        return;
    m_blocks[index].selected = selected;
    refreshFooter();
}

void DocumentTemplateImportDialog::setName(int index, const QString& name)
{
    if (index < 0 || index >= m_blocks.size() || m_saving)
        return;
    m_blocks[index].name = name;
    // The rows are left alone so that the field being typed in keeps its focus and cursor; the
    // footer is worked out again from the new name.
    refreshFooter();
}

void DocumentTemplateImportDialog::setOneTemplatePerItem(bool on)
{
    m_oneEach = on;
    // Handles calls that do not come from the switch. setChecked() then fires toggled and enters
    // this method again, where the values already agree, so it goes no deeper.
    if (m_switch->isChecked() != on)
        m_switch->setChecked(on);
    refreshFooter();
}

void DocumentTemplateImportDialog::refreshFooter()
{
    const qsizetype selected
        = std::count_if(m_blocks.cbegin(), m_blocks.cend(), [](const ImportedTemplateBlock& b) { return b.selected; });
    m_count->setText(QStringLiteral("%1 de %2 marcados").arg(selected).arg(m_blocks.size()));
    m_switchHint->setText(m_oneEach
            ? QStringLiteral("Cada receita e cada pedido vira um modelo separado.")
            : QStringLiteral("As receitas marcadas viram um modelo só, e os pedidos de exame, outro."));
    // Built by the same call that runCreate() uses, so the button announces the number that will
    // be sent. This can be lower than the number ticked: three prescriptions and one exam order
    // joined as the hint describes give 2 templates, not 4.
    const qsizetype count
        = template_import::templatesToSave(m_blocks, template_import::sourceLabel(m_filesRead), m_oneEach).size();
    m_create->setText(count == 1 ? QStringLiteral("Criar 1 modelo") : QStringLiteral("Criar %1 modelos").arg(count));
    // With nothing to create the button is off, and runCreate() checks for an empty list once
    // more.
    m_create->setEnabled(!m_saving && count > 0);
    m_createRing->setBusy(m_saving);
    m_more->setEnabled(!m_saving);
    m_switch->setEnabled(!m_saving);
    m_close->setEnabled(!m_saving);
}

void DocumentTemplateImportDialog::create()
{
    if (m_saving)
        return;
    whileAlive(this, runCreate(), [] {});
}

QCoro::Task<> DocumentTemplateImportDialog::runCreate()
{
    QPointer<DocumentTemplateImportDialog> self(this);
    // Computed once before the first wait; the loop sends this fixed list.
    const QList<TemplateToSave> templates
        = template_import::templatesToSave(m_blocks, template_import::sourceLabel(m_filesRead), m_oneEach);
    if (templates.isEmpty())
        co_return;
    // Set before the redraw, so that the new rows and the footer come out disabled.
    m_saving = true;
    redrawReview();
    // Each template has its own WriteAction. Trying the same list again keeps them, so a template
    // whose result was unknown is sent under its earlier key. If a name, a tick or the switch
    // changed the list, it counts as a new attempt with new actions.
    if (templates != m_tried) {
        m_tried = templates;
        m_writes.clear();
        for (qsizetype index = 0; index < templates.size(); ++index)
            m_writes.append(WriteAction());
    }
    int created = 0;
    bool unconfirmed = false;
    for (qsizetype index = 0; index < templates.size(); ++index) {
        const TemplateToSave& item = templates.at(index);
        QJsonObject body { { "title", item.title }, { "document_type", "template" }, { "body", item.body },
            { "status", "published" } };
        // The type and the folder are looked up by the block's kind; when no match is found, the
        // field is left out of the request.
        if (const std::optional<QString> type = template_import::typeIdOf(m_types, item.kind))
            body.insert("document_type_id", *type);
        if (const std::optional<QString> folder = template_import::folderIdOf(m_folders, item.kind))
            body.insert("folder_id", *folder);
        try {
            // The guard ends before the wait: writes sent meanwhile by other screens keep keys of their own.
            QCoro::Task<QJsonObject> request = [&] {
                const WriteActionGuard keys(m_writes.at(index));
                return readProvider(documentApiProvider).createDocument(body);
            }();
            co_await std::move(request);
            ++created;
        } catch (...) {
            // A template that failed is counted out and named in the summary below; one refused for certain is
            // another write when tried again.
            const bool unknown = isOutcomeUnknown(std::current_exception());
            unconfirmed = unconfirmed || unknown;
            // The local flag serves this attempt's summary. The member outlasts it, so finish()
            // can still tell the caller that something may have been stored.
            if (self && unknown)
                m_mayHaveCreated = true;
            if (self && !unknown)
                m_writes[index].renew();
        }
        // Once the dialog is gone, the remaining templates are not sent.
        if (!self)
            co_return;
    }
    m_created = created;
    // Cleared before the outcomes below, because finish() returns at once while it is set and the
    // redrawn rows take their enabled state from it.
    m_saving = false;
    // Comes before the summary by count. With three templates, two confirmed and one unknown, the
    // warning appears and the review stays open; leaving it then answers 2.
    if (unconfirmed) {
        // Some may be stored: the review stays, and creating again resends them under their keys.
        AppNotice::warning(this, ErrorTexts::unconfirmedSave);
        redrawReview();
        co_return;
    }
    // A partial result is reported and the dialog still closes: with 2 of 3 created, the notice
    // names both numbers and the caller receives 2.
    if (created < templates.size()) {
        AppNotice::error(this,
            created > 0
                ? QStringLiteral("Criei %1 de %2 modelos. Importe o PDF de novo para os que faltaram — os já criados "
                                 "aparecem marcados como repetidos.")
                      .arg(created)
                      .arg(templates.size())
                : QStringLiteral("Não foi possível criar os modelos. Tente de novo."));
    }
    // Nothing was created and each refusal was certain, so the review stays open with its rows
    // enabled for another try.
    if (created == 0) {
        redrawReview();
        co_return;
    }
    finish();
}

// Sends the base class's way of closing through finish(), so that leaving this way does not lose
// the number created.
void DocumentTemplateImportDialog::reject() { finish(); }

void DocumentTemplateImportDialog::finish()
{
    if (m_saving)
        return;
    // A confirmed count comes first. Zero means that nothing is confirmed but something may be
    // stored; a plain reject means neither. The base class's reject() is named explicitly, as the
    // override would call finish() again without end.
    if (m_created > 0)
        closeWith(m_created);
    else if (m_mayHaveCreated)
        closeWith(0);
    else
        AppDialog::reject();
}

QCoro::Task<std::optional<int>> DocumentTemplateImportDialog::show(
    QWidget* context, JsonList folders, JsonList documentTypes)
{
    auto answer = runAppDialog(
        new DocumentTemplateImportDialog(context, std::move(folders), std::move(documentTypes)), dialogKey);
    const std::optional<QVariant> value = co_await std::move(answer);
    // No value means the dialog was left with nothing created. A caller must keep that apart from
    // 0, where templates may exist and a reload can still show something new.
    if (!value)
        co_return std::nullopt;
    co_return value->toInt();
}

} // namespace oravela

#include "moc_document_template_import_dialog.cpp"
