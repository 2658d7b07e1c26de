#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace oravela {

class AppFieldFrame;

// How the service took a text: kept, refused, or unknown (its answer was lost).
enum class AutoSaveOutcome { saved, refused, unconfirmed };

// A labelled field that hands its text to a save when the user leaves it or presses Enter, only when the
// text differs from the last one the service accepted: a refused text stays marked as not saved (one whose
// answer was lost, as not confirmed) and goes again on the next exit.
class AutoSaveText : public QWidget
{
    Q_OBJECT

public:
    // `settled` is called with how the service took the text.
    using Settled = std::function<void(AutoSaveOutcome outcome)>;
    using Save = std::function<void(QString text, Settled settled)>;

    AutoSaveText(const QString& label, const QString& helper, Save save, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    AppFieldFrame* frame() const { return m_frame; }
    // A value from the service (a load): never sent back. Typing of the user's still in the field stays
    // to be saved.
    void setStoredText(const QString& text);
    bool isUnsaved() const;
    void flush();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void settle(const QString& text, AutoSaveOutcome outcome);

    QLineEdit* m_edit;
    AppFieldFrame* m_frame;
    Save m_save;
    QString m_helper;
    QString m_lastSaved;
    std::optional<QString> m_sending;
    // The mark of the last text the service did not confirm keeping.
    QString m_unsavedMark;
};

} // namespace oravela
