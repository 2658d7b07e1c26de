/*
 * Shows the consultation's summary on one of two pages: a filled one to read, edit, refine and
 * save it, and an empty one to choose a style and generate it. The editor holds the text that the
 * rest goes by: its content picks the page, feeds the formatted view and is what gets copied or
 * saved. The dialog owns the state and does the work; buttons call it, and render() brings both
 * pages in line with the state.
 */
#include "features/recording_ai/widgets/recording_summary_tab.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/recording_ai/models/recording_ai_rules.h"
#include "features/recording_ai/widgets/markdown_view.h"
#include "features/recording_ai/widgets/recording_ai_dialog.h"
#include "features/recording_ai/widgets/recording_style_picker.h"
#include "features/recording_ai/widgets/transcription_progress.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

RecordingSummaryTab::RecordingSummaryTab(RecordingAiDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("recordingSummaryTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);
    // The order gives the page numbers render() uses: 0 filled, 1 empty.
    m_pages->addWidget(buildFilled());
    m_pages->addWidget(buildEmpty());
    // Comes after buildFilled(), which creates the editor, and before the connection, so this
    // first text does not call the dialog's footer.
    m_editor->setPlainText(dialog.state().session.value(u"summary").toString());
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_dialog.renderFooter(); });
}

// Builds the page for an existing summary: tools, styles, the text and the row to refine or save
// it. Labels and visibility that depend on the state are left to renderFilled().
QWidget* RecordingSummaryTab::buildFilled()
{
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 4, 0, 0);
    auto* tools = new QHBoxLayout;
    m_generatingRow = new QWidget(page);
    auto* generating = new QHBoxLayout(m_generatingRow);
    generating->setContentsMargins(0, 0, 0, 0);
    generating->addWidget(new BusySpinner(14, appColors().sage600, m_generatingRow));
    generating->addWidget(
        makeWrappedLabel(QStringLiteral("Gerando outro resumo. O atual fica em Versões."), m_generatingRow, "caption"));
    tools->addWidget(m_generatingRow, 1);
    // Keeps the buttons at the right when the progress row is hidden.
    tools->addStretch();
    m_versions = makeTextButton(QString(), page);
    m_versions->setIcon(themedIcon(u"history", appColors().sage700));
    connect(m_versions, &QPushButton::clicked, this, [this] { m_dialog.showSummaryVersions(); });
    tools->addWidget(m_versions);
    m_editToggle = makeTextButton(QString(), page);
    m_editToggle->setObjectName(QStringLiteral("summaryEditToggle"));
    connect(m_editToggle, &QPushButton::clicked, this, [this] { m_dialog.toggleEditingSummary(); });
    tools->addWidget(m_editToggle);
    auto* copy = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar resumo"), page);
    // Takes the editor's text, so what is copied is the Markdown source with unsaved typing
    // included, also while the formatted view is shown.
    connect(copy, &QAbstractButton::clicked, this,
        [this] { m_dialog.copyText(m_editor->toPlainText(), QStringLiteral("Resumo")); });
    tools->addWidget(copy);
    m_regenerate = makeTextButton(QStringLiteral("Gerar de novo"), page);
    m_regenerate->setObjectName(QStringLiteral("summaryRegenerate"));
    m_regenerate->setIcon(themedIcon(u"refresh", appColors().sage700));
    m_regenerateBusy = new BusyButtonIcon(m_regenerate, appColors().sage700);
    connect(m_regenerate, &QPushButton::clicked, this, [this] { m_dialog.generateSummary(); });
    tools->addWidget(m_regenerate);
    column->addLayout(tools);
    m_filledStyles = new RecordingStylePicker(m_dialog, page);
    column->addWidget(m_filledStyles);
    // Both views stay alive and one is shown. Switching to the formatted view therefore does not
    // lose what was typed in the editor.
    m_content = new QStackedWidget(page);
    m_formatted = new MarkdownView(m_content);
    m_editor = new QPlainTextEdit(m_content);
    m_editor->setObjectName(QStringLiteral("summaryEditor"));
    m_content->addWidget(m_formatted);
    m_content->addWidget(m_editor);
    column->addWidget(m_content, 1);
    m_refineRow = buildRefineRow(page);
    column->addWidget(m_refineRow);
    return page;
}

QWidget* RecordingSummaryTab::buildRefineRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    m_refine = new QPlainTextEdit(row);
    m_refine->setObjectName(QStringLiteral("summaryRefine"));
    m_refine->setPlaceholderText(
        QStringLiteral("Peça um ajuste: refaça em tópicos, tire a conduta, deixe mais curto…"));
    m_refine->setProperty("pill", true);
    // The pill's fill shows through: a filled viewport would put square corners inside the round ends.
    m_refine->viewport()->setAutoFillBackground(false);
    // Tab leaves the field for the button instead of typing a tab character.
    m_refine->setTabChangesFocus(true);
    keepTextAreaLines(m_refine, 1, 3);
    // Lets eventFilter() see the keys before the field turns them into text.
    m_refine->installEventFilter(this);
    line->addWidget(m_refine, 1, Qt::AlignBottom);
    m_refineButton = new AppIconButton(AppIconKind::send, QStringLiteral("Refinar com a IA"), row);
    m_refineButton->setObjectName(QStringLiteral("summaryRefineButton"));
    m_refineButton->setIconName(QStringLiteral("auto_awesome"));
    connect(
        m_refineButton, &QAbstractButton::clicked, this, [this] { m_dialog.refineSummary(m_refine->toPlainText()); });
    line->addWidget(m_refineButton, 0, Qt::AlignBottom);
    m_save = makeFilledButton(QStringLiteral("Salvar resumo"), row);
    m_save->setObjectName(QStringLiteral("summarySave"));
    // Saves under the same key of the session that the constructor reads the text from.
    connect(m_save, &QPushButton::clicked, this,
        [this] { m_dialog.saveField(QStringLiteral("summary"), m_editor->toPlainText()); });
    line->addWidget(m_save, 0, Qt::AlignBottom);
    return row;
}

// Enter sends the request; Shift+Enter, and the keypad's Enter, break the line.
bool RecordingSummaryTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_refine && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The main key is Key_Return and the keypad's is Key_Enter, which falls through to the
        // field. A held key sends one request, as its repeats do not match.
        if (key->key() == Qt::Key_Return && !key->isAutoRepeat() && !(key->modifiers() & Qt::ShiftModifier)) {
            m_dialog.refineSummary(m_refine->toPlainText());
            // Stops the event here, so no line break is added to the request.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Builds the page shown without a summary, inside a scroll area so that many styles or a low
// window do not cut the button. The progress widget is not made here: renderEmpty() adds it while
// a summary is being generated.
QWidget* RecordingSummaryTab::buildEmpty()
{
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->setSpacing(12);
    auto* icon = new QLabel(page);
    icon->setPixmap(iconPixmap(u"auto_awesome", appColors().sage600, 40));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel* intro
        = makeWrappedLabel(QStringLiteral("Escolha o estilo do resumo antes de gerar — assim ele sai do jeito "
                                          "que você usa, sem precisar refazer."),
            page);
    intro->setAlignment(Qt::AlignCenter);
    column->addWidget(intro);
    m_promptsSpinner = new BusySpinner(18, appColors().sage600, page);
    column->addWidget(m_promptsSpinner, 0, Qt::AlignHCenter);
    m_emptyStyles = new RecordingStylePicker(m_dialog, page, Qt::AlignHCenter);
    column->addWidget(m_emptyStyles);
    m_progressBox = new QWidget(page);
    // A fixed width gives the note a known width to wrap at, whatever the window's size.
    m_progressBox->setFixedWidth(320);
    auto* progressColumn = new QVBoxLayout(m_progressBox);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    m_progressNote
        = makeWrappedLabel(QStringLiteral("Pode fechar e seguir usando o sistema: o sino avisa quando ficar pronto."),
            m_progressBox, "caption");
    m_progressNote->setAlignment(Qt::AlignCenter);
    progressColumn->addWidget(m_progressNote);
    // Centred by a row rather than by the item's alignment: an aligned item is asked its height at the
    // column's width, not its own, and its wrapped lines would be cut.
    auto* progressRow = new QHBoxLayout;
    progressRow->addStretch(1);
    progressRow->addWidget(m_progressBox);
    progressRow->addStretch(1);
    column->addLayout(progressRow);
    m_generate = makeFilledButton(QStringLiteral("Gerar resumo com IA"), page);
    m_generate->setObjectName(QStringLiteral("summaryGenerate"));
    m_generate->setIcon(themedIcon(u"auto_awesome", Qt::white));
    connect(m_generate, &QPushButton::clicked, this, [this] { m_dialog.generateSummary(); });
    column->addWidget(m_generate, 0, Qt::AlignHCenter);
    m_untranscribedNote = makeWrappedLabel(QStringLiteral("Esta gravação ainda não foi transcrita — a transcrição sai "
                                                          "junto desta geração e depois fica na aba ao lado."),
        page, "caption");
    m_untranscribedNote->setAlignment(Qt::AlignCenter);
    column->addWidget(m_untranscribedNote);
    scroll->setWidget(page);
    return scroll;
}

void RecordingSummaryTab::clearRefineRequest() { m_refine->clear(); }

// Text of nothing but spaces or line breaks counts as no summary. Both pages are updated, the
// hidden one too, so neither is out of date when the pages change.
void RecordingSummaryTab::render()
{
    const bool filled = !m_editor->toPlainText().trimmed().isEmpty();
    m_pages->setCurrentIndex(filled ? 0 : 1);
    renderFilled();
    renderEmpty();
}

// Brings the filled page in line with the state. Without the right to write, the edit, regenerate,
// style and refine controls are hidden, which leaves reading, copying and the versions.
void RecordingSummaryTab::renderFilled()
{
    const RecordingAiState& state = m_dialog.state();
    const bool write = m_dialog.canWrite();
    const bool summarizing = state.summarizing();
    m_generatingRow->setVisible(summarizing);
    // Counted from the session's outputs: with three versions the button reads "Versões (3)", with
    // none it is hidden.
    const int versions = int(recording_ai::summaryVersions(state.outputs).size());
    m_versions->setVisible(versions > 0);
    m_versions->setText(QStringLiteral("Versões (%1)").arg(versions));
    m_editToggle->setVisible(write);
    m_editToggle->setText(state.editingSummary ? QStringLiteral("Ver formatado") : QStringLiteral("Editar"));
    m_editToggle->setIcon(themedIcon(state.editingSummary ? u"visibility" : u"edit", appColors().sage700));
    m_regenerate->setVisible(write);
    m_regenerate->setEnabled(!summarizing);
    m_regenerateBusy->setBusy(summarizing);
    m_filledStyles->setVisible(write);
    m_filledStyles->render();
    // The editing flag alone is not enough: without the right to write, the formatted view is
    // shown.
    const bool editing = write && state.editingSummary;
    // The cast gives both branches one type; the two widget classes have no conversion to each
    // other.
    m_content->setCurrentWidget(editing ? static_cast<QWidget*>(m_editor) : m_formatted);
    // The formatted view is not refreshed while hidden behind the editor; it gets the current
    // text, unsaved edits included, when editing ends.
    if (!editing)
        m_formatted->setMarkdown(m_editor->toPlainText());
    m_refineRow->setVisible(write);
    // The request is emptied once refined: typing meanwhile would go with it.
    m_refine->setReadOnly(state.busy.refining);
    m_refineButton->setEnabled(!state.busy.refining);
    m_refineButton->setBusy(state.busy.refining);
    m_save->setEnabled(!state.busy.savingSummary);
    m_save->setText(state.busy.savingSummary ? QStringLiteral("Salvando…") : QStringLiteral("Salvar resumo"));
}

// Brings the empty page in line with the state. While a summary is being generated, the progress
// box takes the place of the button and of the note on the missing transcript.
void RecordingSummaryTab::renderEmpty()
{
    const RecordingAiState& state = m_dialog.state();
    const bool summarizing = state.summarizing();
    m_promptsSpinner->setVisible(state.loadingPrompts);
    m_emptyStyles->setVisible(!state.loadingPrompts);
    m_emptyStyles->render();
    m_progressBox->setVisible(summarizing);
    // The label and the wait follow the session: a transcription finished meanwhile leaves only the summary.
    const QString label = state.hasTranscript() ? QStringLiteral("Gerando o resumo da consulta…")
                                                : QStringLiteral("Transcrevendo o áudio e gerando o resumo…");
    // The second argument says whether the audio must still be transcribed, so the estimate is
    // worked out anew once a transcript exists.
    const std::chrono::seconds estimate = recording_ai::transcriptionEstimate(
        recording_ai::sessionDurationSeconds(state.session), !state.hasTranscript());
    // Three cases: a run that just began creates the widget, a run that goes on updates the same
    // one, and a run that ended removes it. Making it again on every render would start its
    // display over.
    if (summarizing && !m_progress) {
        m_progress = new TranscriptionProgress(estimate, label, m_progressBox);
        // Position 0 puts it above the note. The cast is needed because layout() returns a
        // QLayout, which has no insertWidget().
        static_cast<QVBoxLayout*>(m_progressBox->layout())->insertWidget(0, m_progress);
    } else if (summarizing) {
        m_progress->setLabel(label);
        m_progress->setEstimate(estimate);
    } else if (m_progress) {
        m_progress->deleteLater();
        // Cleared at once although the widget is deleted later, so the next run makes a new one
        // instead of updating the one on its way out.
        m_progress = nullptr;
    }
    m_generate->setVisible(!summarizing);
    // Unlike the tools of the filled page, the button stays visible without the right to write and
    // is just disabled.
    m_generate->setEnabled(m_dialog.canWrite());
    m_untranscribedNote->setVisible(!state.hasTranscript() && !summarizing);
}

} // namespace oravela

#include "moc_recording_summary_tab.cpp"
