#pragma once

#include "hopper/Data/IntVariable.h"
#include "hopper/Economy/FloatingTextResourceAnimator.h"
#include "hopper/Processors/Seller.h"

#include <memory>

namespace Hopper::Processors::Sellers {

struct SellerFloatingTextDefinition : SellerDefinition {
    std::shared_ptr<Data::IntVariable> IncomeResource; // the money
    std::shared_ptr<Economy::FloatingTextResourceAnimator> FloatingTextResourceAnimator;
};

// A seller that pays the moment an item lands, with a number rising in the
// world next to it.
class SellerFloatingText : public Seller {
public:
    std::shared_ptr<const SellerFloatingTextDefinition> _definition;

    void Sell(Items::Item* item) override;

protected:
    const SellerDefinition* Definition() const override { return _definition.get(); }
};

} // namespace Hopper::Processors::Sellers
