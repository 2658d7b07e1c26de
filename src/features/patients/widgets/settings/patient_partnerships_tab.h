#pragma once

#include "core/json/json_read.h"

#include <QSet>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace oravela {

// The hub's "Parcerias": who refers patients to the clinic, with how many each referred; created, edited
// and removed here.
class PatientPartnershipsTab : public QWidget
{
    Q_OBJECT

public:
    explicit PatientPartnershipsTab(QWidget* parent = nullptr);

    const JsonList& partnerships() const { return m_partnerships; }
    bool isLoading() const { return m_loading; }
    // The line under a partnership's name: contact, phone and the referred count.
    static QString subtitleOf(const QJsonObject& partnership);
    static QString removalQuestion(const QJsonObject& partnership);

    void edit(const std::optional<QJsonObject>& partnership);
    void remove(const QJsonObject& partnership);

private:
    void load();
    void redraw();

    JsonList m_partnerships;
    bool m_loading = false;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_spinner = nullptr;
    // The partnerships whose removal is asked or on its way: pressing Remover again meanwhile does nothing.
    QSet<QString> m_removing;
};

} // namespace oravela
