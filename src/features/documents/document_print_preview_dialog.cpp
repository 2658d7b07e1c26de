/*
 * Shows a PDF made by the caller's loader in a dialog and lets the user change its template, print
 * it or save it. The constructor builds the widgets; the first show event starts init(), which
 * loads the template list and makes the first PDF side by side. Each generate() run updates the
 * shared state (busy flag, error, bytes, temporary file) and showState() turns that state into the
 * visible page, buttons and side panel. The coroutines hold a QPointer to the dialog and test it
 * after waiting, because the dialog may be closed meanwhile.
 */
#include "features/documents/document_print_preview_dialog.h"

#include "core/api/print_settings/print_settings_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/pdf/pdf_file_actions.h"
#include "core/pdf/pdf_file_name.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/files/pdf_preview_view.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/models/print_template_choice.h"
#include "features/documents/print_templates_manager.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

namespace choice = print_template_choice;

// The wanted width is asked for when a template field, caller fields or a side panel may stand
// beside the page, the plain width when the page stands alone. DialogMetrics then fits either one
// to the window.
constexpr int previewWantedWidth = 1180;
constexpr int previewPlainWidth = 900;
constexpr int previewControlsWidth = 320;
constexpr int previewSidePanelWidth = 280;

// An empty stored text counts as nothing remembered, so the caller gets either a non-empty id or
// none.
std::optional<QString> rememberedPrintTemplate(const QString& kind)
{
    const std::optional<QString> id = readProvider(preferencesProvider).text(choice::memoryKey(kind));
    return id && !id->isEmpty() ? id : std::nullopt;
}

void rememberPrintTemplate(const QString& kind, const QString& id)
{
    (void)readProvider(preferencesProvider).setValue(choice::memoryKey(kind), id); // a lost memory only costs a choice
}

// Hands back the button it was given, so it can wrap the call that makes one. An empty or
// unregistered icon name leaves the button with its text alone.
QPushButton* iconButton(QPushButton* button, const QString& icon, const QColor& color)
{
    if (!icon.isEmpty() && hasIcon(icon)) {
        button->setIcon(themedIcon(icon, color));
        button->setIconSize(QSize(18, 18));
    }
    return button;
}

QWidget* previewLoadingPage(const QString& label, const QString& hint)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* spinner = new BusySpinner(32, currentAccent().primary, page);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    auto* text = new QLabel(label, page);
    // The label and the hint may come from the caller; as plain text, any markup characters in
    // them are shown as typed.
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* small = new QLabel(hint, page);
    small->setTextFormat(Qt::PlainText);
    small->setProperty("textRole", QStringLiteral("caption"));
    small->setAlignment(Qt::AlignCenter);
    small->setWordWrap(true);
    layout->addWidget(small);
    layout->addStretch();
    return page;
}

// Wraps a column in a scroll area of fixed width, so controls taller than the dialog scroll by
// themselves and the preview keeps the remaining width.
QScrollArea* previewColumn(int width, QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedWidth(width);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // The column sits on the dialog's own surface, not the window colour setWidget() paints.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace

QCoro::Task<> DocumentPrintPreviewDialog::show(
    QWidget* context, PdfLoader loader, QString title, PrintPreviewOptions options)
{
    auto* dialog = new DocumentPrintPreviewDialog(context, std::move(loader), std::move(title), std::move(options));
    auto closed = runAppDialog(dialog, dialogKey);
    co_await std::move(closed);
}

QCoro::Task<> DocumentPrintPreviewDialog::showSigned(QWidget* context, QByteArray bytes,
    std::optional<QString> patientName, std::function<QWidget*(const PrintPreviewFileActions&)> sideActionsBuilder,
    QString title, std::optional<QDate> documentDate)
{
    PrintPreviewOptions options;
    // With the selector off, init() skips the template list and goes straight to the PDF.
    options.showPrintTemplateSelector = false;
    options.plainTitle = true;
    options.closeLabel = QStringLiteral("Concluir");
    options.closeIsPrimary = true;
    options.patientName = std::move(patientName);
    options.documentDate = documentDate;
    options.sideActionsBuilder = std::move(sideActionsBuilder);
    // The loader ignores the template id and returns its captured bytes on each run, so the retry
    // button of the error page also works for a finished PDF.
    PdfLoader loader = [bytes](std::optional<QString>) -> QCoro::Task<QByteArray> { co_return bytes; };
    QCoro::Task<> preview = show(context, std::move(loader), std::move(title), std::move(options));
    co_await std::move(preview);
}

DocumentPrintPreviewDialog::DocumentPrintPreviewDialog(
    QWidget* context, PdfLoader loader, QString title, PrintPreviewOptions options)
    : AppDialog(dialogParentFor(context))
    , m_loader(std::move(loader))
    , m_title(std::move(title))
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("documentPrintPreviewDialog"));
    // A preview edits nothing: its choices (a template, a sending) act at once.
    setAsksBeforeDroppingChanges(false);
    // build() has to come first, since showState() uses the page stack made there. m_generating
    // starts as true, so the dialog opens on the loading page before a run has begun.
    build();
    showState();
}

DocumentPrintPreviewDialog::~DocumentPrintPreviewDialog() { removePreviewFile(); }

void DocumentPrintPreviewDialog::showEvent(QShowEvent* event)
{
    AppDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event; the flag keeps that from starting a
    // second load.
    if (m_started)
        return;
    m_started = true;
    whileAlive(this, init(), [] {});
}

bool DocumentPrintPreviewDialog::remembersChoice() const { return m_options.templateMemoryKey.has_value(); }

QCoro::Task<> DocumentPrintPreviewDialog::init()
{
    if (!m_options.showPrintTemplateSelector) {
        m_templatesLoading = false;
        QCoro::Task<> only = generate();
        co_await std::move(only);
        co_return;
    }
    // The remembered id is used for the first PDF before it is known whether that template still
    // exists; loadTemplates() may replace it afterwards.
    if (remembersChoice())
        m_selectedId = rememberedPrintTemplate(*m_options.templateMemoryKey);
    // Kept to see whether the list changed the selection. If "a" was remembered but the list
    // settles on "b", the first PDF was made with "a" and a second run replaces it. With nothing
    // remembered, the first PDF was asked for without a template and stays.
    const std::optional<QString> noted = m_selectedId;
    QPointer<DocumentPrintPreviewDialog> self(this);
    // Both start at once: the first PDF does not wait for the template list.
    QCoro::Task<> templates = loadTemplates();
    QCoro::Task<> first = generate();
    co_await std::move(templates);
    co_await std::move(first);
    if (!self || !noted || m_selectedId == noted)
        co_return;
    QCoro::Task<> again = generate();
    co_await std::move(again);
}

QCoro::Task<> DocumentPrintPreviewDialog::loadTemplates()
{
    QPointer<DocumentPrintPreviewDialog> self(this);
    std::optional<JsonList> loaded;
    try {
        auto request = readProvider(printSettingsApiProvider).getPrintTemplates();
        auto awaitedLoaded = co_await std::move(request);
        loaded = std::move(awaitedLoaded);
    } catch (...) {
        // The list is only a choice: without it the service's default prints and nothing is said.
    }
    // Placed after the catch so that it covers both outcomes: a closed dialog is not touched
    // whether the request succeeded or failed.
    if (!self)
        co_return;
    m_templatesLoading = false;
    // A failed request leaves the earlier list and selection in place, which matters for the
    // reload in manageTemplates().
    if (loaded) {
        m_templates = choice::keptTemplates(*loaded, m_options.wristbandTemplates);
        // This can change the selection but makes no new PDF. That is left to the callers: init()
        // compares the ids, and manageTemplates() generates in either case.
        m_selectedId = choice::adjustedSelection(m_templates, m_selectedId, remembersChoice());
    }
    refreshTemplateField();
}

QCoro::Task<> DocumentPrintPreviewDialog::generate()
{
    QPointer<DocumentPrintPreviewDialog> self(this);
    // Numbers the runs so that a late one can tell it is outdated. If run 1 is still waiting when
    // run 2 starts, m_generation is 2; run 1 then compares 1 with 2 and leaves without touching
    // the screen.
    const int generation = ++m_generation;
    m_generating = true;
    m_error.reset();
    removePreviewFile();
    showState();
    std::optional<QByteArray> bytes;
    // The failure is kept instead of being shown in the catch block, so that an outdated run's
    // error is dropped by the check below just like its bytes.
    std::exception_ptr failure;
    // A copy of the loader lives in this frame for as long as its own coroutine may use its captures.
    const PdfLoader loader = m_loader;
    try {
        auto load = loader(m_options.showPrintTemplateSelector ? m_selectedId : std::nullopt);
        auto awaitedBytes = co_await std::move(load);
        bytes = std::move(awaitedBytes);
    } catch (...) {
        failure = std::current_exception();
    }
    // A closed dialog, or a newer generation, owns the screen now.
    if (!self || generation != m_generation)
        co_return;
    if (bytes) {
        try {
            // The file is made before the bytes are taken over. If making it throws, the new bytes
            // are not stored and the failure goes to the error page.
            m_previewFile = readProvider(pdfFileActionsProvider).createPreviewFile(*bytes);
            m_bytes = std::move(bytes);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        m_error = messageFromError(failure);
    m_generating = false;
    showState();
    // The flag is cleared before the new run starts, and m_generating is already false, so
    // regenerate() does not merely note the request again. Three field changes during one run
    // therefore lead to one further run, not three.
    if (std::exchange(m_regenerateAfter, false))
        regenerate();
}

// Used by the caller's fields, the template field and the retry button. A request during a run is
// only noted, and generate() picks it up at its end. Calling generate() directly would instead
// start a second run at once and make the first one outdated.
void DocumentPrintPreviewDialog::regenerate()
{
    if (m_generating) {
        m_regenerateAfter = true;
        return;
    }
    whileAlive(this, generate(), [] {});
}

void DocumentPrintPreviewDialog::chooseTemplate(const QVariant& value)
{
    // A null value stands for no template, which the loader receives as none. Only a real id is
    // written to the memory.
    m_selectedId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    if (remembersChoice() && m_selectedId)
        rememberPrintTemplate(*m_options.templateMemoryKey, *m_selectedId);
    regenerate();
}

QCoro::Task<> DocumentPrintPreviewDialog::manageTemplates()
{
    const PrintTemplatesManager::ContentFactory factory = readProvider(printTemplatesManagerProvider).contentFactory();
    // Without a registered content factory there is nothing to show; refreshTemplateField() leaves
    // the manage entry out in the same case.
    if (!factory)
        co_return;
    QPointer<DocumentPrintPreviewDialog> self(this);
    QCoro::Task<> managed = showAppManageDialog(this, factory(), 900);
    co_await std::move(managed);
    if (!self)
        co_return;
    QCoro::Task<> reload = loadTemplates();
    co_await std::move(reload);
    if (!self)
        co_return;
    // Generated even when the selection is the same as before, because the selected template's
    // contents may have been edited in the manager.
    QCoro::Task<> again = generate();
    co_await std::move(again);
}

void DocumentPrintPreviewDialog::printPdf()
{
    // This method is public and can be called before the first PDF exists; it then does nothing.
    if (!m_bytes)
        return;
    whileAlive(
        this, readProvider(pdfFileActionsProvider).printPdfBytes(*m_bytes), [] {},
        [this](std::exception_ptr error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Não consegui abrir a impressão"), error));
        });
}

void DocumentPrintPreviewDialog::savePdf()
{
    if (!m_bytes)
        return;
    // The document's own date comes first. Without one, a file that carries a patient's name gets
    // the clinic's current day, and a file with neither gets no date.
    std::optional<QDate> date = m_options.documentDate;
    if (!date && m_options.patientName)
        date = readProvider(clinicClockProvider).today();
    const QString fileName
        = pdfFilenameFromTitle(m_options.downloadTitle.value_or(m_title), m_options.patientName, date);
    whileAlive(
        this, readProvider(pdfFileActionsProvider).saveAndOpen(*m_bytes, fileName),
        [this](const SavedDownload& saved) {
            // One notice: where the file is, and why it did not open when it did not.
            const QString where = QStringLiteral("PDF salvo em ") + saved.path;
            if (saved.openFailure.isEmpty())
                AppNotice::info(this, where);
            else
                AppNotice::warning(this, where + QStringLiteral(". ") + saved.openFailure);
        },
        [this](std::exception_ptr error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Não consegui salvar o PDF"), error));
        });
}

void DocumentPrintPreviewDialog::removePreviewFile()
{
    // The view goes before the file it displays, and at once rather than through deleteLater(), so
    // it no longer exists when the file is removed. Deleting it also takes it out of the stack,
    // which leaves the loading and error pages at indexes 0 and 1.
    if (m_pdfView) {
        delete m_pdfView;
        m_pdfView = nullptr;
    }
    // No file was made yet, or it is already gone: the first run and the destructor can both
    // arrive here with an empty path.
    if (m_previewFile.isEmpty())
        return;
    readProvider(pdfFileActionsProvider).removePreviewFile(m_previewFile);
    m_previewFile.clear();
}

void DocumentPrintPreviewDialog::build()
{
    // Sized for the program's window, also when opened over another dialog.
    const QWidget* host = AppBreakpoints::applicationWindow(parentWidget());
    // Without an application window, 1280 by 800 stands in for its size, here and in buildBody().
    const int windowWidth = host ? host->width() : 1280;
    const int windowHeight = host ? host->height() : 800;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    const QString title = m_options.plainTitle ? m_title : QStringLiteral("Pré-visualização — ") + m_title;
    layout->addWidget(new AppDialogTitle(title, this));
    buildBody(layout);
    m_actions = new DialogActions(actionButtons(), this);
    layout->addWidget(m_actions);
    const bool wide = m_options.showPrintTemplateSelector || m_options.fieldsBuilder || m_options.sideActionsBuilder;
    const int width = int(DialogMetrics::dialogWidth(windowWidth, wide ? previewWantedWidth : previewPlainWidth));
    const int contentHeight = int(DialogMetrics::dialogHeight(windowHeight, windowWidth, 0.82));
    setFixedWidth(width);
    // The height stays 16 pixels below the window's, but that limit never drops under 320. An
    // 800-pixel window allows up to 784; a 300-pixel one would give 284, so 320 applies.
    resize(width, std::min(contentHeight + 130, std::max(windowHeight - 16, 320)));
}

void DocumentPrintPreviewDialog::buildBody(QBoxLayout* layout)
{
    const QWidget* host = AppBreakpoints::applicationWindow(parentWidget());
    const int windowWidth = host ? host->width() : 1280;
    // Uses the wide figure even where build() picks the plain one. In that case there are neither
    // controls nor a side panel, so the direction chosen from this width has no effect.
    const int width = int(DialogMetrics::dialogWidth(windowWidth, previewWantedWidth));

    auto* controls = new QWidget;
    auto* controlsLayout = new QVBoxLayout(controls);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    controlsLayout->setSpacing(12);
    if (m_options.showPrintTemplateSelector) {
        m_templateField = new AppSelectField(m_options.wristbandTemplates ? QStringLiteral("Modelo de etiqueta")
                                                                          : QStringLiteral("Modelo de impressão"));
        m_templateField->setObjectName(QStringLiteral("printTemplateField"));
        m_templateField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(m_templateField, &AppSelectField::valueChanged, this, &DocumentPrintPreviewDialog::chooseTemplate);
        controlsLayout->addWidget(m_templateField);
    }
    if (m_options.fieldsBuilder) {
        // The caller's fields are made once, here. The function they receive goes through
        // regenerate(), so changes during a run are gathered into one more run.
        for (QWidget* field : m_options.fieldsBuilder([this] { regenerate(); }))
            controlsLayout->addWidget(field);
    }
    controlsLayout->addStretch();
    // The stretch counts as an item too: a template field and the stretch give 2, while the
    // stretch alone gives 1 and means there are no controls.
    const bool hasControls = controlsLayout->count() > 1;

    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("printPreviewFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 40));
    frame->setGraphicsEffect(shadow);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_previewStack = new QStackedWidget(frame);
    // showState() selects these pages by number, so the loading page must be added first (0) and
    // the error page second (1). The PDF view is appended after them.
    m_previewStack->addWidget(
        previewLoadingPage(m_options.loadingLabel.value_or(QStringLiteral("Montando a prévia do documento…")),
            m_options.loadingHint.value_or(QStringLiteral("Leva alguns segundos."))));
    auto* error = new ErrorState(QString(), m_previewStack);
    error->setIcon(PageStateIconKind::error);
    connect(error, &ErrorState::retryRequested, this, &DocumentPrintPreviewDialog::regenerate);
    m_previewStack->addWidget(error);
    // showState() writes the message straight into this label, so ErrorState has to contain a
    // QLabel with this object name.
    m_errorLabel = error->findChild<QLabel*>(QStringLiteral("pageStateMessage"));
    frameLayout->addWidget(m_previewStack);

    if (m_options.sideActionsBuilder) {
        // An empty host that keeps the panel's place in the layout while refreshSidePanel()
        // replaces what is inside.
        m_sideHost = new QWidget;
        auto* sideLayout = new QVBoxLayout(m_sideHost);
        sideLayout->setContentsMargins(0, 0, 0, 0);
    }
    QBoxLayout* row = nullptr;
    // Controls stand beside the page from 900 pixels on; a side panel without controls does so
    // from 760. At 800 pixels, a dialog with only a side panel is laid out in a row, but one with
    // a template field is stacked.
    if (hasControls && width >= 900)
        row = new QHBoxLayout;
    else if (m_sideHost && width >= 760 && !hasControls)
        row = new QHBoxLayout;
    else
        row = new QVBoxLayout;
    row->setSpacing(16);
    const bool sideBySide = row->direction() == QBoxLayout::LeftToRight;
    // Without controls, the widget made above never enters a layout and has no parent to delete
    // it, so it is deleted here.
    if (hasControls)
        row->addWidget(sideBySide ? previewColumn(previewControlsWidth, controls) : controls);
    else
        delete controls;
    row->addWidget(frame, 1);
    if (m_sideHost)
        row->addWidget(sideBySide ? previewColumn(previewSidePanelWidth, m_sideHost) : m_sideHost);
    layout->addLayout(row, 1);
}

QPushButton* DocumentPrintPreviewDialog::makeCloseButton()
{
    QPushButton* close = nullptr;
    if (m_options.closeIsPrimary) {
        close = iconButton(makeFilledButton(m_options.closeLabel), QStringLiteral("arrow_forward"), Qt::white);
        // Mirrors the button so that the arrow stands after the label instead of before it.
        close->setLayoutDirection(Qt::RightToLeft);
    } else {
        close = makeTextButton(m_options.closeLabel);
    }
    close->setObjectName(QStringLiteral("printPreviewClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return close;
}

// Builds the bar from left to right in the order of the appends. The close button has three
// possible places, but their conditions exclude one another, so exactly one is made.
QList<QPushButton*> DocumentPrintPreviewDialog::actionButtons()
{
    const QColor ink = appColors().ink;
    QList<QPushButton*> buttons;
    if (m_options.onConfigure) {
        auto* configure = iconButton(makeTextButton(QStringLiteral("Configurar")), QStringLiteral("tune"), ink);
        connect(configure, &QPushButton::clicked, this, [this] {
            // Copied to a local first, because closing may end the dialog and m_options with it
            // before the callback runs.
            const std::function<void()> onConfigure = m_options.onConfigure;
            reject();
            onConfigure();
        });
        buttons.append(configure);
    }
    // In a compact window, a primary close goes ahead of the caller's actions; without such
    // actions it keeps its place at the end.
    const bool closeFirst = m_options.closeIsPrimary && !m_options.extraActions.isEmpty() && parentWidget()
        && AppBreakpoints::isCompact(parentWidget());
    if (closeFirst)
        buttons.append(makeCloseButton());
    for (const PrintPreviewAction& action : std::as_const(m_options.extraActions)) {
        QPushButton* button = action.primary ? makeFilledButton(action.label)
            : action.textButton              ? makeTextButton(action.label)
                                             : makeOutlinedButton(action.label);
        iconButton(button, action.icon, action.primary ? QColor(Qt::white) : ink);
        connect(button, &QPushButton::clicked, this, [this, run = action.run] {
            if (run)
                run(*this);
        });
        buttons.append(button);
    }
    if (!m_options.closeIsPrimary)
        buttons.append(makeCloseButton());
    // When a side panel is used, m_fileButtons stays empty and the panel gets its print and save
    // functions from refreshSidePanel().
    if (!m_options.sideActionsBuilder && m_options.showFileActions) {
        auto* save = iconButton(makeOutlinedButton(QStringLiteral("Salvar PDF")), QStringLiteral("download"), ink);
        save->setObjectName(QStringLiteral("printPreviewSave"));
        connect(save, &QPushButton::clicked, this, &DocumentPrintPreviewDialog::savePdf);
        QPushButton* print = m_options.closeIsPrimary
            ? iconButton(makeOutlinedButton(QStringLiteral("Abrir para imprimir")), QStringLiteral("print"), ink)
            : iconButton(makeFilledButton(QStringLiteral("Abrir para imprimir")), QStringLiteral("print"), Qt::white);
        print->setObjectName(QStringLiteral("printPreviewPrint"));
        connect(print, &QPushButton::clicked, this, &DocumentPrintPreviewDialog::printPdf);
        m_fileButtons = { save, print };
        buttons.append(m_fileButtons);
    }
    if (m_options.closeIsPrimary && !closeFirst)
        buttons.append(makeCloseButton());
    return buttons;
}

void DocumentPrintPreviewDialog::showState()
{
    // The order of the tests matters: a run in progress hides an earlier result, and an error
    // comes before a file.
    if (m_generating) {
        m_previewStack->setCurrentIndex(0);
    } else if (m_error) {
        m_errorLabel->setText(*m_error);
        m_previewStack->setCurrentIndex(1);
    } else if (!m_previewFile.isEmpty()) {
        // Reached at the end of a successful run. generate() removed the previous view when that
        // run began, so views do not pile up in the stack.
        m_pdfView = new PdfPreviewView(m_previewFile, m_previewStack);
        m_pdfView->setObjectName(QStringLiteral("printPreviewPdf"));
        m_previewStack->addWidget(m_pdfView);
        m_previewStack->setCurrentWidget(m_pdfView);
    }
    for (QPushButton* button : std::as_const(m_fileButtons))
        button->setEnabled(m_bytes.has_value());
    refreshTemplateField();
    refreshSidePanel();
}

void DocumentPrintPreviewDialog::refreshTemplateField()
{
    // There is no field when the selector is off, yet showState() calls this in either case.
    if (!m_templateField)
        return;
    m_templateField->setVisible(!m_templatesLoading);
    m_templateField->setOptions(choice::options(m_templates, remembersChoice()));
    m_templateField->setValue(m_selectedId ? QVariant(*m_selectedId) : QVariant());
    // Locked during a run, so the user cannot pick another template until the current PDF is
    // finished.
    m_templateField->setEnabled(!m_generating);
    const bool manageable = !m_options.wristbandTemplates
        && static_cast<bool>(readProvider(printTemplatesManagerProvider).contentFactory());
    if (!manageable)
        return;
    // Without the permission the entry is still handed over, with the flag set to false; it is the
    // field that decides how to present it.
    const bool mayManage = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
    m_templateField->setManage(AppSelectManage { [this] { whileAlive(this, manageTemplates(), [] {}); }, mayManage,
        QStringLiteral("Gerenciar modelos de impressão") });
}

void DocumentPrintPreviewDialog::refreshSidePanel()
{
    if (!m_sideHost)
        return;
    // Deleting through the QPointer also covers a panel that was already destroyed elsewhere: the
    // pointer is then null and nothing happens.
    delete m_sidePanel;
    PrintPreviewFileActions actions;
    if (m_bytes) {
        actions.print = [this] { printPdf(); };
        actions.save = [this] { savePdf(); };
    }
    m_sidePanel = m_options.sideActionsBuilder(actions);
    // The builder may return null, which leaves the host empty until the next refresh.
    if (m_sidePanel) {
        m_sideHost->layout()->addWidget(m_sidePanel);
        // A panel made after the dialog is on screen is not shown with it.
        m_sidePanel->show();
    }
}

} // namespace oravela

#include "moc_document_print_preview_dialog.cpp"
