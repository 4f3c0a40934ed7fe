#pragma once

namespace blorvy {

struct Workbook {
    /// Whether the activity board offers the workbook, which is the scene "Workbook".
    static bool IsEnabled();
};

} // namespace blorvy
