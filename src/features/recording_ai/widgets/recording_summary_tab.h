/*
 * Declares the summary tab as a widget that keeps a reference to its RecordingAiDialog and
 * pointers to the controls it works with. Outside code calls render() and clearRefineRequest(),
 * and reaches the two text fields through editor() and refineField(). The building and the two
 * partial renders stay private.
 */
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppIconButton;
class BusyButtonIcon;
class BusySpinner;
class MarkdownView;
class RecordingAiDialog;
class RecordingStylePicker;
class TranscriptionProgress;

// "Resumo": the summary formatted or in its editor, its versions, refining it with the AI, or, before there
// is one, the style and the button that asks for it.
class RecordingSummaryTab : public QWidget
{
    Q_OBJECT

public:
    RecordingSummaryTab(RecordingAiDialog& dialog, QWidget* parent);

    QPlainTextEdit* editor() const { return m_editor; }
    QPlainTextEdit* refineField() const { return m_refine; }
    void clearRefineRequest();
    void render();

protected:
    // Qt calls this only for objects on which this tab was installed as an event filter; returning
    // true stops the event before `watched` gets it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFilled();
    QWidget* buildRefineRow(QWidget* parent);
    QWidget* buildEmpty();
    void renderFilled();
    void renderEmpty();

    // A reference, not an owner: the dialog has to outlive the tab.
    RecordingAiDialog& m_dialog;
    // The one pointer here without a default value, so the constructor has to set it before
    // anything reads it.
    QStackedWidget* m_pages;
    QPlainTextEdit* m_editor = nullptr;
    MarkdownView* m_formatted = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_generatingRow = nullptr;
    QPushButton* m_versions = nullptr;
    QPushButton* m_editToggle = nullptr;
    QPushButton* m_regenerate = nullptr;
    BusyButtonIcon* m_regenerateBusy = nullptr;
    RecordingStylePicker* m_filledStyles = nullptr;
    QWidget* m_refineRow = nullptr;
    QPlainTextEdit* m_refine = nullptr;
    AppIconButton* m_refineButton = nullptr;
    QPushButton* m_save = nullptr;
    BusySpinner* m_promptsSpinner = nullptr;
    RecordingStylePicker* m_emptyStyles = nullptr;
    QWidget* m_progressBox = nullptr;
    TranscriptionProgress* m_progress = nullptr;
    QLabel* m_progressNote = nullptr;
    QPushButton* m_generate = nullptr;
    QLabel* m_untranscribedNote = nullptr;
};

} // namespace oravela
