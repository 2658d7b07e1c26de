#pragma once

#include "core/api/write_action.h"
#include "features/patients/models/patient_outreach_block.h"

#include <QJsonObject>
#include <QWidget>

#include <exception>

class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class BusyButtonIcon;

// Editor of one automatic WhatsApp flow. It fetches its own settings so the hub stays light, and writes
// nothing until "Salvar", so leaving the tab never half-changes a flow.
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
    // A save sent again after a lost answer goes under the key it had.
    WriteAction m_writes;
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
    BusyButtonIcon* m_saveBusy = nullptr;
};

} // namespace oravela
