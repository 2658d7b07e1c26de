#pragma once

#include <QJsonObject>
#include <QSet>
#include <QWidget>

#include <optional>

class QMenu;

namespace oravela {

class MarketingRecordListPage;

// The settings tab "formularios": the clinic's marketing forms with their status, public link, answers
// and integrations; the publish switch, the link, "Copiar JSON" and deletion; the builder to create and
// edit them and the dialog of the answers they received.
class MarketingFormsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit MarketingFormsScreen(QWidget* parent = nullptr);
    ~MarketingFormsScreen() override;

    MarketingRecordListPage* page() const { return m_page; }
    bool canWrite() const;
    bool canDelete() const;

    void load();
    void togglePublished(const QJsonObject& form, bool published);
    void deleteForm(const QString& id);
    void copyPublicLink(const QString& slug);
    void openPublicForm(const QString& slug);
    void editForm(const QJsonObject& form);
    void openFormDialog(std::optional<QJsonObject> existing);

private:
    void applyRights();
    void fillMenu(QMenu& menu, const QJsonObject& form, bool compact);
    bool showsOpenButton(bool compact) const;

    MarketingRecordListPage* m_page = nullptr;
    bool m_saving = false;
    // The records whose deletion is asked or on its way: pressing Excluir again meanwhile does nothing.
    QSet<QString> m_deleting;
};

// The public address of a form's slug.
QString marketingFormPublicLink(const QString& slug);

} // namespace oravela
