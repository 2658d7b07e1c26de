#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

// What the pane is asked to show: `key` names the editor (a new key makes a fresh one); a new template
// gets `folderId` and `documentTypeId`.
struct TemplateEditorRequest
{
    QString key;
    std::optional<QString> templateId;
    bool topic = false;
    std::optional<QString> folderId;
    std::optional<QString> documentTypeId;
};

struct TemplateEditorPaneActions
{
    std::function<void()> closed;
    std::function<void()> saved;
    std::function<void()> newModel;
    // An editor whose last save's answer was lost was left: the template may be stored.
    std::function<void()> leftUnconfirmed;
};

// The editor beside the explorer: the template editor or the topic template editor of the template being
// edited, or a placeholder with "Novo modelo".
class TemplateEditorPane : public QWidget
{
    Q_OBJECT

public:
    explicit TemplateEditorPane(TemplateEditorPaneActions actions, QWidget* parent = nullptr);

    void showEditor(const TemplateEditorRequest& request);
    void showPlaceholder(bool canManage);
    const QString& key() const { return m_key; }
    QWidget* editor() const { return m_editor; }
    // Typed text the editor has not saved.
    bool hasUnsavedChanges() const;

private:
    void dropEditor();

    TemplateEditorPaneActions m_actions;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_placeholder = nullptr;
    QPushButton* m_newButton = nullptr;
    QPointer<QWidget> m_editor;
    std::shared_ptr<const bool> m_answerLost;
    bool m_lostBeforeLastSave = false;
    QString m_key;
};

} // namespace oravela
