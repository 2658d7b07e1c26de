/*
 * Shows a recording's transcript on one of two pages: a banner that offers to transcribe, or the
 * text with its tools. The constructor builds both pages once and loads the editor from the
 * dialog's state; after that, render() only adjusts visibility, labels and enabled states. Clicks
 * are passed on to the dialog, which holds the state that render() reads back. The editor's
 * content is the working copy, so copying, saving, and the choice between reader and editor all go
 * by it rather than by the stored session.
 */
#include "features/recording_ai/widgets/recording_transcript_tab.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/recording_ai/models/recording_ai_rules.h"
#include "features/recording_ai/widgets/recording_ai_dialog.h"
#include "features/recording_ai/widgets/transcription_progress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringListModel>
#include <QVBoxLayout>

namespace oravela {

// The dialog's state must be ready before this runs, since the transcript is read from it here.
// Nothing is rendered yet: until render() is called the edit button has no text and no visibility
// rule has been applied.
RecordingTranscriptTab::RecordingTranscriptTab(RecordingAiDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("recordingTranscriptTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);
    // The order fixes the page numbers that render() uses: the banner is 0 and the text is 1.
    m_pages->addWidget(buildBanner());
    m_pages->addWidget(buildText());
    // Needs buildText() to have run, as that is where m_editor is created. The text is set before
    // textChanged is connected, so that loading it does not call renderFooter().
    m_editor->setPlainText(dialog.state().session.value(u"transcript").toString());
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_dialog.renderFooter(); });
}

QWidget* RecordingTranscriptTab::buildBanner()
{
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    auto* icon = new QLabel(page);
    icon->setPixmap(iconPixmap(u"graphic_eq", appColors().sage600, 40));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel* text = makeWrappedLabel(QStringLiteral("Esta gravação ainda não tem transcrição."), page);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    m_bannerProgressBox = new QWidget(page);
    m_bannerProgressBox->setFixedWidth(320);
    // renderBanner() adds the progress widget through this layout, so the box needs it even while
    // it is empty.
    auto* box = new QVBoxLayout(m_bannerProgressBox);
    box->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bannerProgressBox, 0, Qt::AlignHCenter);
    m_bannerTranscribe = makeFilledButton(QStringLiteral("Transcrever"), page);
    m_bannerTranscribe->setObjectName(QStringLiteral("transcriptTranscribe"));
    connect(m_bannerTranscribe, &QPushButton::clicked, this, [this] { m_dialog.transcribe(); });
    column->addWidget(m_bannerTranscribe, 0, Qt::AlignHCenter);
    return page;
}

QWidget* RecordingTranscriptTab::buildText()
{
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 4, 0, 0);
    auto* tools = new QHBoxLayout;
    tools->addStretch();
    m_editToggle = makeTextButton(QString(), page);
    connect(m_editToggle, &QPushButton::clicked, this, [this] { m_dialog.toggleEditingTranscript(); });
    tools->addWidget(m_editToggle);
    auto* copy = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar transcrição"), page);
    // Copies what the editor holds, including edits not yet saved. This also works while the
    // reader is showing, because its blocks are made from the same text.
    connect(copy, &QAbstractButton::clicked, this,
        [this] { m_dialog.copyText(m_editor->toPlainText(), QStringLiteral("Transcrição")); });
    tools->addWidget(copy);
    m_transcribe = makeTextButton(QStringLiteral("Transcrever"), page);
    m_transcribe->setObjectName(QStringLiteral("transcriptTranscribe"));
    m_transcribe->setIcon(themedIcon(u"refresh", appColors().sage700));
    m_transcribeBusy = new BusyButtonIcon(m_transcribe, appColors().sage700);
    connect(m_transcribe, &QPushButton::clicked, this, [this] { m_dialog.transcribe(); });
    tools->addWidget(m_transcribe);
    column->addLayout(tools);
    // A second stack inside the text page: the reader and the editor take the same place, and
    // render() picks one of them.
    m_text = new QStackedWidget(page);
    m_reader = new QListView(m_text);
    m_reader->setObjectName(QStringLiteral("transcriptBlocks"));
    m_reader->setWordWrap(true);
    m_reader->setSpacing(4);
    m_reader->setSelectionMode(QAbstractItemView::NoSelection);
    m_reader->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_reader->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Owned by the view, so it goes away with it. It stays empty until render() first needs the
    // blocks of a long text.
    m_blocks = new QStringListModel(m_reader);
    m_reader->setModel(m_blocks);
    m_editor = new QPlainTextEdit(m_text);
    m_editor->setObjectName(QStringLiteral("transcriptEditor"));
    m_text->addWidget(m_reader);
    m_text->addWidget(m_editor);
    column->addWidget(m_text, 1);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    m_save = makeFilledButton(QStringLiteral("Salvar transcrição"), page);
    m_save->setObjectName(QStringLiteral("transcriptSave"));
    // The text is read at the moment of the click and goes under the same "transcript" key that
    // the constructor loads from.
    connect(m_save, &QPushButton::clicked, this,
        [this] { m_dialog.saveField(QStringLiteral("transcript"), m_editor->toPlainText()); });
    saveRow->addWidget(m_save);
    column->addLayout(saveRow);
    return page;
}

// Brings the widgets in line with the dialog's state and can be called any number of times. Typing
// does not call it: a text that grows past the long limit switches to the reader at the next
// render, not under the user's cursor.
void RecordingTranscriptTab::render()
{
    const RecordingAiState& state = m_dialog.state();
    // The page follows the state, not the editor, so erasing the text without saving does not by
    // itself bring the banner back.
    m_pages->setCurrentIndex(state.hasTranscript() ? 1 : 0);
    renderBanner();
    const bool write = m_dialog.canWrite();
    const QString text = m_editor->toPlainText();
    // The comparison is strict: a text of exactly longTranscriptLength still opens in the editor.
    const bool isLong = text.size() > recording_ai::longTranscriptLength;
    m_editToggle->setVisible(write && isLong);
    m_editToggle->setText(state.editingLongTranscript ? QStringLiteral("Ver texto") : QStringLiteral("Editar"));
    m_editToggle->setIcon(themedIcon(state.editingLongTranscript ? u"visibility" : u"edit", appColors().sage700));
    // Offered on this page only when the editor is blank; a text of three spaces counts as blank
    // because of trimmed().
    m_transcribe->setVisible(write && text.trimmed().isEmpty());
    m_transcribe->setEnabled(!state.busy.transcribing);
    m_transcribeBusy->setBusy(state.busy.transcribing);
    // A long text is shown in blocks unless the user may write and has chosen to edit. Without
    // write access the editing flag is ignored, so a long text stays in the reader; a short one
    // goes to the editor, which is then read-only.
    const bool reading = isLong && !(write && state.editingLongTranscript);
    // Splitting again on each render would be wasted work and would reset the model under the
    // view, so it is done only when the text differs from the one last split.
    if (reading && m_blocksOf != text) {
        m_blocksOf = text;
        m_blocks->setStringList(recording_ai::transcriptBlocks(text));
    }
    // The cast gives both branches a common type; QListView* and QPlainTextEdit* do not convert to
    // each other.
    m_text->setCurrentWidget(reading ? static_cast<QWidget*>(m_reader) : m_editor);
    m_editor->setReadOnly(!write);
    m_save->setVisible(write && !reading);
    m_save->setEnabled(!state.busy.savingTranscript);
    m_save->setText(state.busy.savingTranscript ? QStringLiteral("Salvando…") : QStringLiteral("Salvar transcrição"));
}

// Runs on every render, even when the text page is in front, so the progress widget is also
// removed when a transcription ends and the banner is no longer the current page.
void RecordingTranscriptTab::renderBanner()
{
    const RecordingAiState& state = m_dialog.state();
    const bool transcribing = state.busy.transcribing;
    m_bannerTranscribe->setVisible(!transcribing);
    m_bannerProgressBox->setVisible(transcribing);
    // One progress widget per run: the first render with transcribing set creates it, later ones
    // keep it so that it does not start over, and the first render after the run removes it. The
    // next run gets a new one with its own estimate.
    if (transcribing && !m_progress) {
        m_progress = new TranscriptionProgress(
            recording_ai::transcriptionEstimate(recording_ai::sessionDurationSeconds(state.session), true),
            QStringLiteral("Transcrevendo o áudio da consulta…"), m_bannerProgressBox);
        m_bannerProgressBox->layout()->addWidget(m_progress);
    } else if (!transcribing && m_progress) {
        // Deletion waits for the event loop, so the pointer is cleared at once; otherwise a new
        // run would find it set and show no progress.
        m_progress->deleteLater();
        m_progress = nullptr;
    }
}

} // namespace oravela

#include "moc_recording_transcript_tab.cpp"
