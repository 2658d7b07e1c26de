#pragma once

#include "features/patients/models/patient_outreach_block.h"

#include <QJsonObject>
#include <QWidget>

#include <exception>

class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

// One automatic WhatsApp flow of the patients settings: whether it runs, and the text, attachment and timing
// of each of its messages. Loads by itself; nothing is saved before "Salvar".
class PatientOutreachTab : public QWidget
{
    Q_OBJECT

public:
    PatientOutreachTab(PatientOutreachKind kind, QWidget* parent);

    bool isSaving() const { return m_saving; }

private:
    struct Card
    {
        QWidget* body = nullptr;
        QPlainTextEdit* message = nullptr;
        QPushButton* attach = nullptr;
        QWidget* attachment = nullptr;
        QWidget* advance = nullptr;
    };

    void load();
    void take(const QJsonObject& flows);
    void takeFailure(std::exception_ptr error);
    void rebuild();
    QWidget* buildFailure();
    QWidget* buildLoaded();
    QWidget* buildCard(qsizetype index, const QString& title, const QString& hint, bool showToggle);
    QWidget* buildExtra(qsizetype index, QWidget* parent);
    QWidget* buildChips(qsizetype index, QWidget* parent);
    QWidget* buildAttachmentLine(qsizetype index, QWidget* parent);
    void insertVariable(qsizetype index, const QString& token);
    void pickAttachment(qsizetype index, const QStringList& extensions);
    void refreshCards();
    void save();

    PatientOutreachKind m_kind;
    bool m_loading = true;
    bool m_saving = false;
    bool m_uploading = false;
    bool m_enabled = false;
    QString m_error;
    QJsonObject m_config;
    QList<PatientOutreachBlock> m_blocks;
    QList<Card> m_cards;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    QWidget* m_uploadNote = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace oravela
