#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace oravela {

class AppIconButton;
class BusySpinner;
class ConsultationAudioRecorder;

// Dictation for a QLineEdit, QPlainTextEdit or QTextEdit: one take is recorded, sent for transcription,
// and the words come back after the field's text. Removing the button while it records
// discards the take.
class VoiceDictationButton : public QWidget
{
    Q_OBJECT

public:
    enum class State { idle, recording, busy };

    VoiceDictationButton(QWidget* field, const QString& tooltip, QWidget* parent = nullptr);

    // Whether a new take may start; a running one can always be stopped or discarded.
    void setDictationEnabled(bool enabled);
    State state() const { return m_state; }
    ConsultationAudioRecorder& recorder() const { return *m_recorder; }

    // Adds `text` after the field's text (one space between), caret at the end.
    static void appendToField(QWidget* field, const QString& text);

private:
    void startTake();
    void cancelTake();
    void stopAndTranscribe();
    void transcribe(QByteArray bytes, QString fileName);
    void finishWithNotice(const QString& text, bool isError);
    void setState(State state);

    QPointer<QWidget> m_field;
    ConsultationAudioRecorder* m_recorder;
    AppIconButton* m_mic;
    AppIconButton* m_discard;
    AppIconButton* m_stop;
    BusySpinner* m_spinner;
    bool m_enabled = true;
    State m_state = State::idle;
};

} // namespace oravela
