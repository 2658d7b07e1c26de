#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace oravela {

// Above the sections while an identity document is picked: the reading's progress or outcome, the note
// that the file is kept with the patient, and the buttons to read it again or drop it.
class PatientIdentityDocumentBlock : public QWidget
{
    Q_OBJECT

public:
    explicit PatientIdentityDocumentBlock(QWidget* parent);

    void present(const QString& fileName, const QString& message, bool reading, bool canRead, bool canRemove);
    QString messageText() const;

Q_SIGNALS:
    void readAgainRequested();
    void removeRequested();

private:
    QProgressBar* m_progress;
    QLabel* m_message;
    QLabel* m_file;
    QPushButton* m_again;
    QPushButton* m_remove;
};

} // namespace oravela
