#pragma once

#include <QJsonObject>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class ExecutionSummaryCard;

class AppSelectField;
class ExecutionForm;

// The "Controle" page: everything this execution will store, to check before executing, and the choice of
// who performed it.
class ExecutionControlTab final : public QWidget
{
    Q_OBJECT

public:
    ExecutionControlTab(ExecutionForm& form, QJsonObject appointment, QWidget* parent = nullptr);

    // Reads the form again; called whenever the page comes into view or the members arrive.
    void rebuild();
    AppSelectField* performerField() const { return m_performer; }
    ExecutionSummaryCard* summary() const { return m_summary; }

Q_SIGNALS:
    // "Visualizar guia".
    void previewRequested();

private:
    QWidget* block(const QString& icon, const QString& title, const QList<QWidget*>& content);
    QWidget* text(const QString& text, bool muted = false);
    QWidget* proceduresBlock();
    QWidget* materialsBlock();
    QWidget* performerBlock();

    QWidget* buildGuideCard(QWidget* parent);

    ExecutionForm& m_form;
    QJsonObject m_appointment;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_layout;
    AppSelectField* m_performer = nullptr;
    ExecutionSummaryCard* m_summary = nullptr;
};

} // namespace oravela
