#pragma once

#include <QJsonObject>
#include <QSet>
#include <QWidget>

class QMenu;

namespace oravela {

class MarketingRecordListPage;

// The clinic's landing pages at "/marketing/landing-pages": search, status filter and newest first (the
// marketing list page), the publish switch, the public link, "Copiar JSON", the settings and the web
// builder. Only administrators change them; others see the list.
class LandingPagesScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LandingPagesScreen(QWidget* parent = nullptr);
    ~LandingPagesScreen() override;

    MarketingRecordListPage* page() const { return m_page; }
    bool isAdministrator() const;

    void load();
    void togglePublished(const QJsonObject& record, bool published);
    void openPublicPage(const QString& slug);
    void copyPublicLink(const QString& slug);
    void deletePage(const QString& id);
    void openBuilder(const QString& id);
    void openCreateDialog();
    void editPage(const QJsonObject& record);

private:
    void applyRights();
    void fillMenu(QMenu& menu, const QJsonObject& record, bool compact);
    void setBusy(bool busy);

    MarketingRecordListPage* m_page = nullptr;
    bool m_busy = false;
    // The records whose deletion is asked or on its way: pressing Excluir again meanwhile does nothing.
    QSet<QString> m_deleting;
};

} // namespace oravela
