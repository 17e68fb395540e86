#pragma once

// Reads C++ sources as text and compares, for every reflected class and struct (GENERATED_CLASS or
// GENERATED_STRUCT in its body), the members its header marks UPROPERTY() with the members its
// REGISTER_CLASS or REGISTER_STRUCT block registers. A marker expands to nothing, so only this keeps the
// two from drifting apart: a marked member that is not registered is invisible to the garbage collector
// and to assets, and a registered member without a marker misleads the reader of the header.
//
// Understood: markers at the top level of a class body, one declaration each ("UPROPERTY() T Name = x;",
// arrays and bit fields too); registrations of the form Builder.Property("Name", &Owner::Member, ...)
// with the name as a literal (TEXT() or plain). A registered member declared in a base class counts as
// marked when the base marks it. Names are registered freely: the registered name may differ from the
// member's (saved data fixes registered names).

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class FReflectionMarkerScan
{
public:
	// Adds every .h, .inl and .cpp file below Folder; a missing folder adds nothing.
	void AddFolder(const std::filesystem::path& Folder, const std::filesystem::path& ShownRelativeTo);
	// Adds one file's text under the name its messages use.
	void AddText(const std::string& FileName, const std::string& Text);

	// One line per disagreement ("File:Line: ..."), in file order; empty when markers and registrations agree.
	std::vector<std::string> Check() const;

	int GetNumReflectedTypes() const;
	int GetNumMarkers() const;

private:
	struct FType
	{
		std::string Name;
		std::string File;
		int Line = 0;
		bool bReflected = false;
		std::vector<std::string> Bases;
		std::map<std::string, int> Marked; // member -> line of its marker
	};
	struct FRegisteredMember
	{
		std::string Owner; // the class named in &Owner::Member
		std::string Member;
		int Line = 0;
	};
	struct FRegistration
	{
		std::string Type;
		std::string File;
		int Line = 0;
		std::vector<FRegisteredMember> Members;
	};

	void ParseTypes(const std::string& FileName, const std::string& Code);
	void ParseRegistrations(const std::string& FileName, const std::string& Code, const std::string& Plain);
	const FType* FindType(const std::string& Name, const std::string& NearFile) const;
	const FRegistration* FindRegistration(const std::string& Name, const std::string& NearFile) const;
	bool DerivesFrom(const FType& Type, const std::string& BaseName, int Depth) const;
	bool IsMarkedInBases(const FType& Type, const std::string& Member, int Depth) const;

	std::vector<FType> Types;
	std::vector<FRegistration> Registrations;
	std::vector<std::string> ParseProblems;
};
