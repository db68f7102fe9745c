create table accounts (name varchar(20) primary key, balance decimal(9,2) check (balance >= 0));
insert into accounts values ('cash', 100);
insert into accounts values ('rent', 0)
