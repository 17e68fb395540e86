#pragma once

// Modules: each registers itself at process start under its name with an initializer that makes its
// module object (IMPLEMENT_MODULE); the engine loads them at start-up and unloads them at shut-down.

#include "CoreUObjectModule.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

#include <functional>

// No start-up or shut-down work.
class COREUOBJECT_API FDefaultModuleImpl : public IModuleInterface
{
};

// A game module: answers that it is one; supports dynamic reloading and automatic shut-down.
class COREUOBJECT_API FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	bool IsGameModule() const override { return true; }
};

class COREUOBJECT_API FModuleManager
{
public:
	using FInitializeStaticallyLinkedModule = std::function<IModuleInterface*()>;

	static FModuleManager& Get();

	// Called by the static registrants; safe before main.
	void RegisterStaticallyLinkedModule(const TCHAR* ModuleName, FInitializeStaticallyLinkedModule Initializer);
	bool IsStaticallyLinkedModule(FName ModuleName) const;
	TArray<FName> GetStaticallyLinkedModuleNames() const; // in registration order

	// Makes the module object (once) and starts it; nullptr for an unknown name.
	IModuleInterface* LoadModule(FName ModuleName);
	IModuleInterface& LoadModuleChecked(FName ModuleName);
	bool IsModuleLoaded(FName ModuleName) const;
	IModuleInterface* GetModule(FName ModuleName) const;
	template <typename T>
	static T& LoadModuleChecked(FName ModuleName)
	{
		return static_cast<T&>(Get().LoadModuleChecked(ModuleName));
	}
	template <typename T>
	static T& GetModuleChecked(FName ModuleName);

	// Engine start-up: loads every statically linked module in registration order.
	void LoadAllStaticallyLinkedModules();
	// Engine shut-down: shuts modules down in reverse load order and destroys their objects.
	void UnloadModulesAtShutdown();

	// The project name the primary game module defines (64 wide characters); empty without one.
	void SetProjectNameBuffer(const WIDECHAR* Buffer) { ProjectNameBuffer = Buffer; }
	const WIDECHAR* GetProjectNameBuffer() const { return ProjectNameBuffer; }
	FString GetProjectName() const;

private:
	FModuleManager() = default;

	struct FStaticModule
	{
		const TCHAR* Name;
		FInitializeStaticallyLinkedModule Initializer;
	};
	struct FLoadedModule
	{
		FName Name;
		IModuleInterface* Module;
	};
	TArray<FStaticModule> StaticModules;
	TArray<FLoadedModule> LoadedModules;
	const WIDECHAR* ProjectNameBuffer = nullptr;
};

template <typename T>
T& FModuleManager::GetModuleChecked(FName ModuleName)
{
	IModuleInterface* Module = Get().GetModule(ModuleName);
	check(Module);
	return static_cast<T&>(*Module);
}

template <typename TModule>
struct FStaticallyLinkedModuleRegistrant
{
	explicit FStaticallyLinkedModuleRegistrant(const TCHAR* ModuleName)
	{
		FModuleManager::Get().RegisterStaticallyLinkedModule(ModuleName, []() -> IModuleInterface* { return new TModule(); });
	}
};

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                                                      \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName));

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

// The primary game module also defines the project name buffer of 64 wide characters.
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName)                                                               \
	WIDECHAR GInternalProjectName[64] = L"" GameName;                                                                                      \
	static struct FProjectNameRegistrant##ModuleName                                                                                       \
	{                                                                                                                                      \
		FProjectNameRegistrant##ModuleName() { FModuleManager::Get().SetProjectNameBuffer(GInternalProjectName); }                         \
	} ProjectNameRegistrant##ModuleName;                                                                                                   \
	IMPLEMENT_MODULE(ModuleImplClass, ModuleName)
