/*
 * Keeps a single static pointer to the component rules, null until Set is called; Set swaps it and
 * returns the previous one.
 */
#include "Assets/DataClassComponentRules.h"

namespace
{
const IDataClassComponentRules*& RulesInForce()
{
	static const IDataClassComponentRules* Rules = nullptr;
	return Rules;
}
} // namespace

const IDataClassComponentRules* IDataClassComponentRules::Get()
{
	return RulesInForce();
}

const IDataClassComponentRules* IDataClassComponentRules::Set(const IDataClassComponentRules* Rules)
{
	const IDataClassComponentRules* Previous = RulesInForce();
	RulesInForce() = Rules;
	return Previous;
}
