/*
 * Declares the transcript tab, a widget that builds a banner page and a text page once and then
 * updates them through render(). It keeps no copy of the dialog's state, only a reference to the
 * dialog.
 */
#pragma once

#include <QWidget>

class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStringListModel;

namespace oravela {

class BusyButtonIcon;
class RecordingAiDialog;
class TranscriptionProgress;

// "Transcrição": the transcript to read (a long one in blocks) or edit, and the transcription itself.
class RecordingTranscriptTab : public QWidget
{
    Q_OBJECT

public:
    RecordingTranscriptTab(RecordingAiDialog& dialog, QWidget* parent);

    QPlainTextEdit* editor() const { return m_editor; }
    QListView* reader() const { return m_reader; }
    void render();

private:
    QWidget* buildBanner();
    QWidget* buildText();
    void renderBanner();

    // Must outlive the tab, whose button handlers and renders all go through it.
    RecordingAiDialog& m_dialog;
    QStackedWidget* m_pages;
    QWidget* m_bannerProgressBox = nullptr;
    // Null except between the render that sees a transcription running and the one that sees it
    // over.
    TranscriptionProgress* m_progress = nullptr;
    QPushButton* m_bannerTranscribe = nullptr;
    QPushButton* m_editToggle = nullptr;
    QPushButton* m_transcribe = nullptr;
    BusyButtonIcon* m_transcribeBusy = nullptr;
    QStackedWidget* m_text = nullptr;
    QListView* m_reader = nullptr;
    QStringListModel* m_blocks = nullptr;
    // The text that m_blocks was last split from, kept so that render() can skip the split when
    // nothing changed.
    QString m_blocksOf;
    QPlainTextEdit* m_editor = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace oravela
