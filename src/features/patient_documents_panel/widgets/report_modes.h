#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QStackedWidget;
class QWidget;

namespace oravela {

class AppSegmentedBar;
class DocumentComposer;
class PrescriptionAssistantPanel;

// The exam-request and report composers' "Livre" (the rich text) and "Assistido" (the AI assistant
// beside the same text, which it appends to). The choice is remembered on this computer per kind.
class ReportModes : public QObject
{
    Q_OBJECT

public:
    static inline const QString examKey = QStringLiteral("exam_composer_assisted_v1");
    static inline const QString reportKey = QStringLiteral("report_composer_assisted_v1");

    explicit ReportModes(DocumentComposer* composer);
    // The composer's rich-text page, shown in "Livre".
    void setEditor(QWidget* editorHost);

    bool isAssisted() const { return m_assisted; }
    // The user chose (stored); restore() reads the stored choice at start.
    void setAssisted(bool assisted);
    void restore();

    QWidget* switchBar() const;
    QStackedWidget* body() const { return m_body; }
    PrescriptionAssistantPanel* assistant() const { return m_assistant; }
    void setLocked(bool locked);
    // The assistant's text appended to the body, with a notice to revise it.
    void insertText(const QString& text);

Q_SIGNALS:
    void assistedChanged();

private:
    bool isExam() const;
    QString noun() const;
    void rebuildSwitch();
    void showBody();
    void buildAssistant();

    QPointer<DocumentComposer> m_composer;
    bool m_assisted = false;
    bool m_locked = false;
    AppSegmentedBar* m_switch = nullptr;
    QStackedWidget* m_body = nullptr;
    PrescriptionAssistantPanel* m_assistant = nullptr;
};

} // namespace oravela
