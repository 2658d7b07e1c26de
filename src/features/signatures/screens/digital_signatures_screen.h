#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QSet>
#include <QWidget>

namespace oravela {

class DataCardList;
class PageScaffold;
class SignatureFilterBar;

// "Assinaturas Digitais": the clinic's signature requests, newest first, by title and status; a request
// opens in its form, its sign link is copied, a pending one is deleted.
class DigitalSignaturesScreen : public QWidget
{
    Q_OBJECT

public:
    explicit DigitalSignaturesScreen(QWidget* parent = nullptr);
    ~DigitalSignaturesScreen() override;

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    SignatureFilterBar* filterBar() const { return m_filters; }

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    QWidget* buildHeader();
    void redraw();
    void rebuildHeaderActions();
    void act(const QJsonObject& request, const QString& key);
    void deleteRequest(const QJsonObject& request);

    LoadState<JsonList> m_state;
    PageScaffold* m_scaffold = nullptr;
    SignatureFilterBar* m_filters = nullptr;
    DataCardList* m_list = nullptr;
    QWidget* m_refresh = nullptr;
    int m_shownCount = -1;
    // The records whose deletion is asked or on its way: pressing it again meanwhile does nothing.
    QSet<QString> m_deleting;
};

} // namespace oravela
