#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QSet>
#include <QString>

#include <optional>

class QLabel;

namespace oravela {

class DataCardList;

// The suppliers manager: loads the list once shown, then after each save or delete made in it.
class SuppliersManagerDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a supplier name.
    static inline const QString dialogKey = QStringLiteral("suppliers_manager");

    explicit SuppliersManagerDialog(QWidget* context);

    DataCardList* list() const { return m_list; }
    bool hasLoaded() const { return m_suppliers.has_value() || m_failed; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void redraw();
    void openForm(const std::optional<QJsonObject>& supplier);
    void remove(const QJsonObject& supplier);

    std::optional<JsonList> m_suppliers;
    bool m_failed = false;
    // The list read on opening may answer after the one read once a save or a deletion changed it.
    int m_reading = 0;
    bool m_started = false;
    std::optional<QString> m_savedName;
    QLabel* m_message = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_spinner = nullptr;
    DataCardList* m_list = nullptr;
    // Suppliers whose removal is being asked or travels: a second press for one sends nothing.
    QSet<QString> m_removing;
};

} // namespace oravela
