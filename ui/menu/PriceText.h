#pragma once
#include <optional>
#include <string_view>

// Prices come from the tables as text ("120"). A text that is not a plain non-negative
// number must never pay or throw: it reads as no value, and the caller refuses the sale.
class PriceText {
public:
    static std::optional<float> Parse(std::string_view text);
};
