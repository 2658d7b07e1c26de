#pragma once

#include "core/api/latest_value_writer.h"
#include "features/print_templates/models/controlled_copies.h"

#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;
class LoadingState;

// "1 via" / "2 vias" of the special-control prescription. The choice saves at once, one write at a time
// and the newest choice after it; nothing is saved before the clinic's settings were read.
class ControlledCopiesSection : public QWidget
{
    Q_OBJECT

public:
    explicit ControlledCopiesSection(bool mayChange, QWidget* parent = nullptr);
    ~ControlledCopiesSection() override;

    bool isLoading() const { return m_loading; }
    bool isLoaded() const { return m_loaded; }
    int shownCopies() const { return m_writer->shown(); }
    bool isWriting() const { return m_writer->isWriting(); }
    void choose(int copies);

private:
    void load();
    void show(int copies);
    QCoro::Task<void> save(int copies);

    bool m_mayChange = false;
    bool m_loading = true;
    bool m_loaded = false;
    ControlledCopies m_read;
    std::unique_ptr<LatestValueWriter<int>> m_writer;
    LoadingState* m_spinner = nullptr;
    QWidget* m_content = nullptr;
    AppSegmentedBar* m_choice = nullptr;
    QLabel* m_explanation = nullptr;
};

} // namespace oravela
