#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/documents/models/cid10_catalog.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;

namespace oravela {

// Searches the CID-10 table by code or by words of the name and answers the entry the user taps.
class Cid10Index;
class Cid10ResultModel;

class Cid10SearchDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a QStringList of code and description.
    static inline const QString dialogKey = QStringLiteral("cid10_search");

    explicit Cid10SearchDialog(QWidget* context);

    QLineEdit* searchField() const { return m_search; }
    QListView* results() const { return m_results; }
    QString message() const;

    static QCoro::Task<std::optional<Cid10Entry>> pick(QWidget* context);

private:
    void showResults();
    void showMessage(const QString& text);
    void choose(int row);

    QLineEdit* m_search = nullptr;
    QStackedWidget* m_states = nullptr;
    QLabel* m_message = nullptr;
    QListView* m_results = nullptr;
    Cid10ResultModel* m_model = nullptr;
    std::shared_ptr<const Cid10Index> m_catalogue;
    bool m_failed = false;
};

} // namespace oravela
